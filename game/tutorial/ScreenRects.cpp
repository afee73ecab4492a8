/*
 * Turns scene objects into upright screen rectangles: an interface element's comes from its own
 * layout, while a sprite's corners go from local space through the world matrix and the camera,
 * and the box around them is returned.
 */
#include "game/tutorial/ScreenRects.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace game {

engine::Rect ElementScreenRect(const engine::GameObject* element) {
  auto* rect = element ? element->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->ScreenRect() : engine::Rect{};
}

engine::Rect SpriteScreenRect(const engine::GameObject* part) { return SpriteScreenRect(part, engine::Camera::Main()); }

engine::Rect SpriteScreenRect(const engine::GameObject* part, const engine::Camera* camera) {
  auto* renderer = part ? part->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!renderer || !renderer->sprite || !camera) return {};
  const engine::Affine2D m = part->WorldMatrix();
  const engine::Vector2 lo = renderer->sprite->LocalMin(), hi = renderer->sprite->LocalMax();
  // The bounds start inside out, so the first corner replaces all four.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  // Two opposite corners would not do for a turned part: a square from -1 to 1 turned 45 degrees
  // puts lo and hi at x 0, a box without width.
  for (const engine::Vector2 corner : {lo, hi, engine::Vector2{lo.x, hi.y}, engine::Vector2{hi.x, lo.y}}) {
    const engine::Vector3 w = m.Apply(engine::Vector3{corner.x, corner.y, 0});
    const engine::Vector3 s = camera->WorldToScreen({w.x, w.y, 0});
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace game
