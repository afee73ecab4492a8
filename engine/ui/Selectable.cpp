/*
 * Decides whether a control takes touches now, and lists the settings shared by derived controls,
 * which call this Reflect before adding their own fields.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

// Leaves pressed_ at false, so a copy made while a finger holds the original does not start out
// pressed.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      PointerHandler(other),
      interactable(other.interactable),
      disabledColor(other.disabledColor),
      disabledSaturation(other.disabledSaturation),
      pressedColor(other.pressedColor),
      pressedScale(other.pressedScale) {}

bool Selectable::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  return CanvasGroup::EffectOn(Owner()).interactable;
}

void Selectable::Reflect(Reflector& r) {
  r.Field("interactable", interactable);
  r.Field("disabledColor", disabledColor);
  r.Field("disabledSaturation", disabledSaturation);
  r.Field("pressedColor", pressedColor);
  r.Field("pressedScale", pressedScale);
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::Selectable)
