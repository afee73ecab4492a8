/*
 * Compares the two objects' own active flags on each Update and switches `self` only when its flag
 * is wrong.
 */
#include "game/scenes/GivesWay.h"

namespace game {

ZV_REGISTER_COMPONENT(game::GivesWay)

void GivesWay::Update() {
  if (!self || !other) return;
  const bool show = !other->ActiveSelf();
  if (self->ActiveSelf() != show) self->SetActive(show);
}

void GivesWay::Reflect(engine::Reflector& r) {
  r.Field("self", self);
  r.Field("other", other);
}

}  // namespace game
