// A touchable outline on an object: any number of closed paths in the object's
// local space (concave allowed), read with the even-odd rule, so a path inside
// another is a hole. Built from the sprite on the same object when given none.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

/// An axis-aligned box.
struct Bounds2D {
  Vector2 min, max;
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class PolygonCollider2D final : public Component {
  ZV_COMPONENT(PolygonCollider2D)
 public:
  int PathCount() const { return static_cast<int>(paths_.size()); }
  void SetPathCount(int count);
  /// Points in the object's local space.
  void SetPath(int index, std::vector<Vector2> points);
  /// An empty path for an index out of range.
  const Path2D& GetPath(int index) const;

  /// Takes the paths from the SpriteRenderer on this object (mirrored when it is
  /// flipped); false when there is no sprite to take them from.
  bool BuildFromSprite();

  /// Inside any path by the even-odd rule, with the object where it is now.
  bool OverlapPoint(Vector2 worldPoint) const;
  bool ContainsLocal(Vector2 localPoint) const;
  /// Bounds of all paths in local space and in the world.
  Bounds2D LocalBounds() const;
  Bounds2D WorldBounds() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~PolygonCollider2D() override;

 private:
  std::vector<Path2D> paths_;
  Bounds2D localBounds_;
};

}  // namespace engine
