// Where content sits inside a rectangle: three rows by three columns.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

inline constexpr std::array<std::string_view, 9> kTextAnchorNames = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

/// x: 0 left, 0.5 centre, 1 right; y: 0 top, 0.5 middle, 1 bottom (fractions of the free space).
constexpr Vector2 AnchorFractions(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace engine::ui
