// The base of every control a child touches: whether it takes touches now
// (its own flag, its canvas groups, its object), and how it looks while pressed
// (a little smaller and darker) or disabled (greyed and faded).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Selectable : public Component, public PointerHandler {
  ZV_COMPONENT(Selectable)
 public:
  Selectable() = default;
  Selectable(const Selectable& other);

  bool interactable = true;
  /// Multiplies the whole control while it is not interactable, which is also
  /// drawn with its colours mostly grey.
  Color disabledColor{0.9f, 0.9f, 0.9f, 0.6f};
  float disabledSaturation = 0.15f;
  /// Multiplies the whole control while a finger holds it.
  Color pressedColor{0.85f, 0.85f, 0.85f, 1.f};
  /// Drawing scale while held.
  float pressedScale = 0.94f;

  /// Called after a touch presses any control (a button's click, a toggle's flip,
  /// the start of a slider's drag), so the game can answer every press with a sound.
  static inline std::function<void(Selectable&)> onAnyPress;

  /// Its own flag, every canvas group above it, and its object active.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_ && IsInteractable(); }

  bool HandlesPress() const override { return IsInteractable(); }
  void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
  void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
  void OnDisable() override { pressed_ = false; }
  void Reflect(Reflector& r) override;

 private:
  bool pressed_ = false;
};

}  // namespace engine::ui
