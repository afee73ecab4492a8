/*
 * Moves a scrollbar one step within 0 to 1 and keeps a pair of buttons in keeping with it. Both
 * directions go through Step, which enables the other button each time and disables its own once
 * the value reaches the given end.
 */
#include "game/scenery/ScrollbarIncrementer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

ZV_REGISTER_COMPONENT(game::ScrollbarIncrementer)

void ScrollbarIncrementer::Reflect(engine::Reflector& r) {
  r.Field("target", target);
  r.Field("theOtherButton", theOtherButton);
  r.Field("step", step);
}

float ScrollbarIncrementer::ToHalfPrecision(float value) {
  if (!std::isfinite(value) || value == 0) return value;
  constexpr float kMax = 65504.f;
  constexpr float kMinNormal = 6.103515625e-05f;  // 2^-14
  const float magnitude = std::fabs(value);
  float spacing;
  if (magnitude < kMinNormal) {
    // Below the smallest normal value the spacing no longer shrinks.
    spacing = std::ldexp(1.f, -24);
  } else {
    int exponent = 0;
    std::frexp(magnitude, &exponent);  // magnitude = m * 2^exponent, m in [0.5, 1)
    // Keeps 11 significant bits: 0.3 has exponent -1, so its spacing is 2^-12.
    spacing = std::ldexp(1.f, exponent - 11);
  }
  const float rounded = std::nearbyint(magnitude / spacing) * spacing;
  // 65520 rounds to 65536, past the largest half, and becomes infinity.
  const float result = rounded > kMax ? std::numeric_limits<float>::infinity() : rounded;
  return std::copysign(result, value);
}

void ScrollbarIncrementer::Increment() { Step(step, 1.f); }

void ScrollbarIncrementer::Decrement() { Step(-step, 0.f); }

void ScrollbarIncrementer::Step(float by, float greyAt) {
  engine::ui::Scrollbar* bar = target.Get();
  engine::ui::Button* other = theOtherButton.Get();
  if (!bar || !other) {
    engine::Log::Error(kSetupMessage);
    return;
  }
  const float value = std::clamp(bar->Value() + by, 0.f, 1.f);
  bar->SetValue(value);
  other->interactable = true;
  // Comparing at half precision lets a near miss count as the end: 0.9999 rounds to 1. The sign
  // test keeps -0 from matching 0.
  if (ToHalfPrecision(value) == greyAt && !std::signbit(ToHalfPrecision(value)))
    if (auto* own = Owner()->GetComponent<engine::ui::Selectable>()) own->interactable = false;
}

}  // namespace game
