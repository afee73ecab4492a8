// A saved building: one record per part (what it was made from, where it stands,
// its size, tint and draw order) in a list, and the JSON text of a slot file.
//
//   JsonableListWrapper<GODetails> building(records);
//   std::string text = ToJson(building);
//   auto back = FromJson(text, path);   // nothing (and one log line) when unusable
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace game {

/// One part of a saved building. Rotation is not kept: parts come back upright.
class GODetails {
 public:
  GODetails() = default;
  /// The argument order differs from the field order on purpose: it is the one callers use.
  GODetails(std::string name, engine::Vector3 position, engine::Color color, int32_t layer, engine::Vector3 scale)
      : _name(std::move(name)), _position(position), _scale(scale), _color(color), _layer(layer) {}

  /// The part's object name, which is also its asset name in its resource folder.
  std::string _name;
  /// World position; z is depth.
  engine::Vector3 _position;
  /// Local scale.
  engine::Vector3 _scale = engine::Vector3::One();
  /// Tint of the part's own sprite renderer.
  engine::Color _color = engine::Color::White();
  /// Sorting order of that renderer.
  int32_t _layer = 0;

  bool operator==(const GODetails&) const = default;
};

/// The top level of a saved document: never a bare array.
template <class T>
class JsonableListWrapper {
 public:
  JsonableListWrapper() = default;
  explicit JsonableListWrapper(std::vector<T> items) : list(std::move(items)) {}
  std::vector<T> list;
};

/// The document's text: four-space indentation, members in record order, floats
/// in the shortest form that reads back to the same 32-bit value. A value that is
/// not finite is written as 0 with a log line, so the file stays valid JSON.
std::string ToJson(const JsonableListWrapper<GODetails>& building);

/// Reads a document written by ToJson (any JSON whitespace and number form,
/// unknown members ignored). Text from outside: size and depth are capped first,
/// and anything not of the saved shape gives one log line naming `context` and nothing.
std::optional<JsonableListWrapper<GODetails>> FromJson(std::string_view text, std::string_view context);

/// How far from the meadow's middle (world units, any axis) and how large (any axis,
/// either sign) a part of a house the game made can be: far beyond both, since a
/// child's finger stays on the screen and the size tools stop at 1.4. A file whose
/// numbers are beyond them is not a house of ours, though every number is finite.
inline constexpr float kMaxPartReach = 1000;
inline constexpr float kMaxPartScale = 10;
/// Why `records` cannot be a house the game made (naming the first part beyond the
/// limits above), or empty text when they can be.
std::string WhyNotAHouse(const std::vector<GODetails>& records);

/// Caps on a slot file: far above a real building (a 1,000-part one is about 550 KB,
/// so this holds some 60,000 parts). The game never writes a building larger than it
/// reads back.
inline constexpr size_t kMaxBuildingBytes = 32u << 20;
inline constexpr int kMaxBuildingDepth = 8;

}  // namespace game
