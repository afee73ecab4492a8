// Makes toggles exclusive: turning one on turns the others off. Without
// allowSwitchOff one of them always stays on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine::ui {

class Toggle;

class ToggleGroup final : public Component {
  ZV_COMPONENT(ToggleGroup)
 public:
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff(other.allowSwitchOff) {}

  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  /// Turns every toggle off (allowed from code even without allowSwitchOff).
  void SetAllTogglesOff(bool notify = true);

  void Start() override;
  void Reflect(Reflector& r) override { r.Field("allowSwitchOff", allowSwitchOff); }

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  void NotifyToggleOn(Toggle* toggle, bool notify);
  std::vector<Toggle*> Members() const;
  std::vector<Ref<Toggle>> toggles_;
  bool switchingAllOff_ = false;
};

}  // namespace engine::ui
