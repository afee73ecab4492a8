/*
 * Update derives visibility afresh from the current state and calls SetActive only when the result
 * differs.
 */
#include "game/scenes/GivesWay.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace game {

ZV_REGISTER_COMPONENT(game::GivesWay)

void GivesWay::Update() {
  if (!self) return;
  // Null entries are skipped, and an empty list counts as off.
  const bool on = std::any_of(whileOn.begin(), whileOn.end(), [](const auto& t) { return t && t->IsOn(); });
  const bool show = !(other && other->ActiveSelf()) && !on;
  if (self->ActiveSelf() != show) self->SetActive(show);
}

void GivesWay::Reflect(engine::Reflector& r) {
  r.Field("self", self);
  r.Field("other", other);
}

}  // namespace game
