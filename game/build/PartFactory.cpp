#include "game/build/PartFactory.h"

#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

using engine::GameObject;

GameObject* PartFactory::FromPicture(const GameObject& spritePart, std::shared_ptr<engine::Sprite> picture,
                                     engine::Vector3 at) {
  GameObject* part = GameObject::Instantiate(spritePart, at, 0);
  auto* renderer = part->GetComponent<engine::SpriteRenderer>();
  if (!renderer) renderer = part->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(picture);
  // Traced here, not only when it wakes: a part made asleep is touched where it is drawn too.
  part->AddComponent<engine::PolygonCollider2D>()->BuildFromSprite();
  return part;
}

GameObject* PartFactory::FromTemplate(const GameObject& original, engine::Vector3 at) {
  return GameObject::Instantiate(original, at, 0);
}

}  // namespace game
