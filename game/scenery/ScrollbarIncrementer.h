// A step button for a scrollbar: it sits on the button that steps one way and
// knows the button that steps the other way. Each button greys out at its end
// of the range, and a step the other way turns it back on.
// No scene places it (the picture well scrolls by touch); only its tests make one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"

namespace game {

class ScrollbarIncrementer final : public engine::Component {
  ZV_COMPONENT(ScrollbarIncrementer)
 public:
  static constexpr const char* kSetupMessage = "Setup ScrollbarIncrementer first!";

  engine::Ref<engine::ui::Scrollbar> target;
  engine::Ref<engine::ui::Button> theOtherButton;
  float step = 0.1f;

  void Increment();
  void Decrement();

  /// The value a 16-bit half-precision float would hold (nearest, ties to even).
  static float ToHalfPrecision(float value);

  void Reflect(engine::Reflector& r) override;

 private:
  void Step(float by, float greyAt);
};

}  // namespace game
