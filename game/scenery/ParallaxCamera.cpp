/*
 * Start records the x that Update measures from: a move from 2 to 5 sends -3.
 */
#include "game/scenery/ParallaxCamera.h"

#include "engine/core/GameObject.h"

namespace game {

ZV_REGISTER_COMPONENT(game::ParallaxCamera)

void ParallaxCamera::Start() { oldPosition = Owner()->Position().x; }

void ParallaxCamera::Update() {
  const float x = Owner()->Position().x;
  if (x == oldPosition) return;
  if (onCameraTranslate.ListenerCount() > 0) onCameraTranslate.Invoke(oldPosition - x);
  // Stored even without listeners, so a late subscriber gets no built-up jump.
  oldPosition = x;
}

}  // namespace game
