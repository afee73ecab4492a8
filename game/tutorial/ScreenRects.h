// Where an interface element or a part of the building shows on screen, in pixels
// from the top-left: what Tobrik's hand points at and what his bubble keeps clear of.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
}

namespace game {

/// The element's rectangle; empty for an object without a RectTransform (or null).
engine::Rect ElementScreenRect(const engine::GameObject* element);
/// The part's picture as the main camera shows it; empty without a sprite or a camera.
engine::Rect SpriteScreenRect(const engine::GameObject* part);
/// The same through `camera` (found once for many parts: finding it walks the scene).
engine::Rect SpriteScreenRect(const engine::GameObject* part, const engine::Camera* camera);

}  // namespace game
