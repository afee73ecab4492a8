/*
 * Holds an on/off state and, in a group, settles each change with that group before showing and
 * reporting it. Taps and calls from code both end in Set.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.Field("isOn", isOn_);
  r.Field("graphic", graphic);
  r.Field("group", group_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (auto* old = group_.Get()) old->Unregister(this);
  group_ = group;
  // An inactive toggle only remembers its group; OnEnable registers it later.
  if (group && IsActiveAndEnabled()) {
    group->Register(this);
    if (isOn_) group->NotifyToggleOn(this, true);
  }
}

void Toggle::OnEnable() {
  if (auto* g = group_.Get()) g->Register(this);
  UpdateGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (auto* g = group_.Get()) g->Unregister(this);
}

void Toggle::Start() { UpdateGraphic(); }

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn_);
  // Runs even when the group kept the toggle on.
  if (onAnyPress) onAnyPress(*this);
}

void Toggle::Set(bool on, bool notify) {
  const bool before = isOn_;
  // Stored before the group is asked: the toggles it switches off must find this one on, or the
  // rule below would turn them back on. Their events run before this one's.
  isOn_ = on;
  ToggleGroup* g = group_.Get();
  if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    if (isOn_)
      g->NotifyToggleOn(this, notify);
    else if (!g->allowSwitchOff && !g->switchingAllOff_ && !g->AnyTogglesOn())
      isOn_ = true;
  }
  UpdateGraphic();
  if (notify && before != isOn_) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
  if (auto* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::Toggle)
