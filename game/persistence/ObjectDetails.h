// One resource folder of the viewing screen's spawn list, and whether it holds
// sprites (spawned on the generic sprite part) or template objects (copied).
#pragma once

#include <string>
#include <utility>

namespace game {

class ObjectDetails {
 public:
  ObjectDetails() = default;
  ObjectDetails(std::string location, bool isSprite) : _location(std::move(location)), _isSprite(isSprite) {}

  /// A resource folder name, such as "Walls".
  std::string _location;
  /// True: the folder holds sprites. False: it holds template objects.
  bool _isSprite = false;

  bool operator==(const ObjectDetails&) const = default;
};

}  // namespace game
