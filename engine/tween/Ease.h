// Easing curves: a fraction of a tween's time in, a fraction of its way out.
// Every curve starts at 0 and ends at 1; Back overshoots, Flash curves swing
// back towards the start and return, ending at 1.
#pragma once

#include <array>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  OutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr std::array<std::string_view, 18> kEaseNames = {
    "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InSine", "OutSine",
    "InOutSine", "InBack", "OutBack", "InOutBack", "OutBounce", "Flash", "InFlash", "OutFlash", "InOutFlash"};

/// The eased fraction at `t` (clamped to 0..1).
float EaseValue(Ease ease, float t);

}  // namespace engine
