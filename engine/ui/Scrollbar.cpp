/*
 * Keeps the bar's value and its handle in step. SetFromPointer turns a touch into a value, Set
 * stores and reports it, and UpdateVisuals turns value and size into handle anchors. A press
 * records the grip that later drags use.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace engine::ui {

void Scrollbar::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("vertical", vertical);
  r.Field("value", value_);
  r.Field("size", size_);
  r.Field("handleRect", handleRect);
}

void Scrollbar::SetSize(float size) {
  size_ = Clamp01(size);
  UpdateVisuals();
}

void Scrollbar::Set(float value, bool notify) {
  const float v = std::isfinite(value) ? Clamp01(value) : 0.f;
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
  auto* handle = handleRect.Get();
  if (!handle) return;
  // The handle travels over the part of the bar it does not fill: value 0.5 with size 0.2 spans
  // 0.4 to 0.6.
  const float start = value_ * (1 - size_);
  if (vertical) {
    handle->anchorMin = {0, start};
    handle->anchorMax = {1, start + size_};
  } else {
    handle->anchorMin = {start, 0};
    handle->anchorMax = {start + size_, 1};
  }
  handle->sizeDelta = {0, 0};
  handle->anchoredPosition = {0, 0};
}

void Scrollbar::SetFromPointer(Vector2 screen) {
  auto* own = Owner() ? Owner()->GetComponent<RectTransform>() : nullptr;
  // With size_ at 1 the handle has no room to move, and the division below would be by zero.
  if (!own || size_ >= 1) return;
  const Rect r = own->ScreenRect();
  // Along the bar from its start: up for a vertical bar (screen y runs down).
  const float along = vertical ? (r.YMax() - screen.y) / r.height : (screen.x - r.x) / r.width;
  // Reverses the start worked out in UpdateVisuals: along 0.5, grip 0.5 and size 0.2 give (0.5 -
  // 0.1) / 0.8 = 0.5.
  Set((along - grab_ * size_) / (1 - size_), true);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  // A press off the handle centres it under the finger; a press on it changes no value until a
  // drag.
  grab_ = 0.5f;
  if (auto* handle = handleRect.Get(); handle && handle->Contains(e.position)) {
    const Rect h = handle->ScreenRect();
    grab_ = vertical ? (h.YMax() - e.position.y) / std::max(1.f, h.height) : (e.position.x - h.x) / std::max(1.f, h.width);
    return;
  }
  SetFromPointer(e.position);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::Scrollbar)
