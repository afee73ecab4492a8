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
  // The outline comes before the picture, so a part that wakes at once traces its picture only once.
  auto* outline = part->AddComponent<engine::PolygonCollider2D>();
  renderer->sprite = std::move(picture);
  // Whatever the generic part showed before is no outline of this one.
  if (!outline->BuildFromSprite()) outline->SetPathCount(0);
  return part;
}

GameObject* PartFactory::FromTemplate(const GameObject& original, engine::Vector3 at) {
  return GameObject::Instantiate(original, at, 0);
}

}  // namespace game
