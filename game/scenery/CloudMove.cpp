#include "game/scenery/CloudMove.h"

#include "engine/tween/Tween.h"

namespace game {

ZV_REGISTER_COMPONENT(game::CloudMove)

void CloudMove::OnEnable() {
  // Two drifts of one cloud would fight over its x every frame; the new one
  // takes over from where the old one left it.
  if (drift_ && drift_->IsActive()) drift_->Kill();
  drift_ = engine::TweenMoveX(Owner(), kTargetX, kSeconds);
  drift_->SetSnapping(false);
}

}  // namespace game
