/*
 * Runs the click listeners and then onAnyPress, provided the control is interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
  if (onAnyPress) onAnyPress(*this);
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::Button)
