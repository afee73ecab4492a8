/*
 * Turns a component's enabled flag into world call-ins, ties its routines to its id, and creates
 * components by type name. A change of the flag reaches the world only when the component has an
 * active, non-template owner and the world is not building.
 */
#include "engine/core/Component.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Owner and life-cycle flags are left at their defaults, so a copy starts unattached and has yet
// to be awoken.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // In these cases only the flag is stored.
  if (!owner_ || owner_->IsTemplate() || !World::HasCurrent() || World::Current().IsBuilding()) return;
  if (!owner_->ActiveInHierarchy()) return;
  if (enabled)
    World::Current().WakeComponent(this);
  else
    World::Current().DisableComponent(this);
}

void Component::StartRoutine(Routine routine) {
  if (!Engine::Running()) return;
  Engine::Current().Routines().Start(Id(), std::move(routine));
}

void Component::StopAllRoutines() {
  if (Engine::Running()) Engine::Current().Routines().StopOwnedBy(Id());
}

namespace {
std::unordered_map<std::string, ComponentRegistry::Factory>& Factories() {
  // Built on first use, so registrations made during static initialisation work in whatever order
  // they run.
  static std::unordered_map<std::string, ComponentRegistry::Factory> factories;
  return factories;
}
}  // namespace

void ComponentRegistry::Register(std::string_view name, Factory factory) {
  Factories()[std::string(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Factories().find(std::string(name));
  return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Factories().contains(std::string(name)); }

}  // namespace engine
