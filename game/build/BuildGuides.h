// The blueprint a bare base carries (dashed outlines of the roof, the wall, the door and
// the windows) is a guide for building: wherever the house is only looked at (the
// viewing screen), the base shows its plain slab instead.
#pragma once

#include <string>

#include "engine/core/Core.h"

namespace game {

class BuildGuides final : public engine::Component {
  ZV_COMPONENT(BuildGuides)
 public:
  /// The base's picture without the blueprint ("Folder/Name").
  std::string plain;

  void OnEnable() override;
  void Reflect(engine::Reflector& r) override { r.Field("plain", plain); }
};

}  // namespace game
