/*
 * Switches off the other toggles of a group when one goes on. Toggles register while enabled;
 * NotifyToggleOn turns the rest off through Toggle::Set, which asks back with AnyTogglesOn before
 * letting the last one go off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

// Returns a fresh list, so a listener that enables or disables toggles during a loop changes
// toggles_ and not the list being walked.
std::vector<Toggle*> ToggleGroup::Members() const {
  std::vector<Toggle*> out;
  for (const auto& ref : toggles_)
    if (Toggle* t = ref.Get(); t && t->Group() == this) out.push_back(t);
  return out;
}

void ToggleGroup::Register(Toggle* toggle) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.Get() == toggle; }))
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
  const auto members = Members();
  return std::any_of(members.begin(), members.end(), [](Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Members())
    if (t->IsOn()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  for (Toggle* t : Members())
    if (t != toggle && t->IsOn()) t->Set(false, notify);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // Without the flag, Toggle::Set would turn the last toggle on again when allowSwitchOff is
  // false.
  switchingAllOff_ = true;
  for (Toggle* t : Members()) t->Set(false, notify);
  switchingAllOff_ = false;
}

// Only toggles registered by now count. The earliest of them is turned on, and its listeners are
// told.
void ToggleGroup::Start() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  const auto members = Members();
  if (!members.empty()) members.front()->SetIsOn(true);
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::ToggleGroup)
