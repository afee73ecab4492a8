// A value between minValue and maxValue set by touching or dragging along its
// rect. It reports a change only when the value really changes, from code or
// touch alike. The fill grows from the left to the value; the handle sits on it.
#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider final : public Selectable {
  ZV_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Event<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float Value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float NormalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

  bool HandlesDrag() const override { return IsInteractable(); }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnEnable() override { UpdateVisuals(); }
  void Reflect(Reflector& r) override;
  void OnAfterLoad() override { value_ = Clamped(value_); }

 private:
  float Clamped(float v) const;
  void Set(float value, bool notify);
  void SetFromPointer(Vector2 screen);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace engine::ui
