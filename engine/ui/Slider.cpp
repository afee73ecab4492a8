/*
 * Turns a horizontal touch position into a value in the slider's range and moves the fill and
 * handle to match. A press or drag goes through SetFromPointer and SetNormalizedValue to Set,
 * which clamps, updates the anchors and then notifies. Lifting the finger saves preferences.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Prefs.h"

namespace engine::ui {

void Slider::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("minValue", minValue);
  r.Field("maxValue", maxValue);
  r.Field("wholeNumbers", wholeNumbers);
  r.Field("value", value_);
  r.Field("fillRect", fillRect);
  r.Field("handleRect", handleRect);
}

float Slider::Clamped(float v) const {
  if (!std::isfinite(v)) v = minValue;
  // The ends may be given in reverse, but std::clamp needs the lower bound first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // This also holds for a reversed range: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75.
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float value, bool notify) {
  const float v = Clamped(value);
  if (v == value_) {
    // The range fields are public and may have changed since, so the same value can belong at
    // another place.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (auto* fill = fillRect.Get()) {
    fill->anchorMin = {0, fill->anchorMin.y};
    fill->anchorMax = {t, fill->anchorMax.y};
  }
  if (auto* handle = handleRect.Get()) {
    handle->anchorMin = {t, handle->anchorMin.y};
    handle->anchorMax = {t, handle->anchorMax.y};
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  // The handle travels over its parent's rect when there is one.
  const RectTransform* area = nullptr;
  if (auto* handle = handleRect.Get(); handle && handle->Owner()->Parent())
    area = handle->Owner()->Parent()->GetComponent<RectTransform>();
  if (!area && Owner()) area = Owner()->GetComponent<RectTransform>();
  if (!area) return;
  const Rect r = area->ScreenRect();
  if (r.width <= 0) return;
  // With r.x 100 and width 200, a touch at x 150 gives 0.25, which is 2.5 on a range of 0 to 10.
  SetNormalizedValue((screen.x - r.x) / r.width);
}

void Slider::OnPointerUp(const PointerEventData& e) {
  Selectable::OnPointerUp(e);
  // Preferences are held back while the slider moves; the value it is let go at is kept now.
  Prefs::Save();
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  SetFromPointer(e.position);
  if (onAnyPress) onAnyPress(*this);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::Slider)
