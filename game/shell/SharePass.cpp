#include "game/shell/SharePass.h"

#include "game/shell/MediaManager.h"

namespace game {

void SharePass::Reflect(engine::Reflector& r) { r.Field("media", media); }

void SharePass::OnEnable() {
  // The gate's check runs first: while the question is still to be answered it has
  // put the panel away again and opened the gate in its place.
  if (!Owner()->ActiveInHierarchy()) return;
  Owner()->SetActive(false);
  if (media) media->TakeScreenshot();
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::SharePass)
