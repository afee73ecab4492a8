// Makes the parts of a house: a picture becomes a part on the generic sprite part,
// touched exactly where it is drawn; a template is copied whole. The spawner, the
// first play, the draft and the viewing screen all make their parts here, so a part
// feels the same to a finger wherever it came from.
//
//   GameObject* door = PartFactory::FromPicture(*spritePart, Sprite::Load("Garden/Tulips"), at);
//   GameObject* sky = PartFactory::FromTemplate(*original, at);
#pragma once

#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"

namespace game {

class PartFactory {
 public:
  /// A copy of `spritePart` at `at` showing `picture`, with a touch outline that
  /// follows the drawn picture (one path per physics shape of the sprite, mirrored
  /// when the part is drawn flipped). A null picture gives a part that shows
  /// nothing and cannot be touched.
  static engine::GameObject* FromPicture(const engine::GameObject& spritePart, std::shared_ptr<engine::Sprite> picture,
                                         engine::Vector3 at);
  /// A copy of a part's template at `at`, with the outline the template carries.
  static engine::GameObject* FromTemplate(const engine::GameObject& original, engine::Vector3 at);
};

}  // namespace game
