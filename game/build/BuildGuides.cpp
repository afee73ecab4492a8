#include "game/build/BuildGuides.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/build/Subscriber.h"

namespace game {

void BuildGuides::OnEnable() {
  // The build screen is where a build controller runs; anywhere else the guides go.
  if (plain.empty() || !engine::World::HasCurrent() || engine::World::Current().FindObjectOfType<Subscriber>()) return;
  auto* renderer = Owner()->GetComponent<engine::SpriteRenderer>();
  if (!renderer) return;
  if (auto sprite = engine::Sprite::Load(plain)) renderer->sprite = sprite;
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::BuildGuides)
