// An on/off control. It reports a change only when the value really changes,
// and setting it from code reports exactly as a tap does. In a group that does
// not allow switching off, the one that is on stays on.
#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"  // Group() reads through a handle, which needs the whole type

namespace engine::ui {

class ToggleGroup;

class Toggle final : public Selectable {
  ZV_COMPONENT(Toggle)
 public:
  Event<bool> onValueChanged;
  /// Shown while on.
  Ref<Graphic> graphic;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* Group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData&) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Reflect(Reflector& r) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
