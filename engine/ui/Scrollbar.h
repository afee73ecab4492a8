// A bar whose handle shows and sets a position from 0 to 1 (bottom to top when
// vertical, left to right when horizontal); `size` is the handle's share of it.
#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Scrollbar final : public Selectable {
  ZV_COMPONENT(Scrollbar)
 public:
  bool vertical = true;
  Event<float> onValueChanged;
  Ref<RectTransform> handleRect;

  float Value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float Size() const { return size_; }
  void SetSize(float size);

  bool HandlesDrag() const override { return IsInteractable(); }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEnable() override { UpdateVisuals(); }
  void Reflect(Reflector& r) override;

 private:
  void Set(float value, bool notify);
  void SetFromPointer(Vector2 screen);
  void UpdateVisuals();
  float value_ = 0;
  float size_ = 0.2f;
  float grab_ = 0.5f;  // where along the handle the finger holds it
};

}  // namespace engine::ui
