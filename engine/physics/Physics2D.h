// Point queries against the colliders of active objects.
//
// A query returns the topmost collider at the point, as the player sees it:
// the highest sorting layer and order of the SpriteRenderer on the collider's
// object (or its nearest ancestor with one), then the nearest depth (smaller z).
// Collider bounds live in a uniform grid rebuilt once per frame (or when the set
// of colliders changes), so a query only tests the colliders near its point.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PolygonCollider2D;

struct RaycastHit2D {
  PolygonCollider2D* collider = nullptr;
  Vector2 point;
  float distance = 0;

  explicit operator bool() const { return collider != nullptr; }
  /// Lets a hit read like an optional: `if (auto hit = ...) hit->collider`.
  const RaycastHit2D* operator->() const { return this; }
};

class Physics2D {
 public:
  /// With a zero direction: the topmost collider at `origin`. Otherwise the first
  /// collider met along the ray within `distance` (ties: the topmost).
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                              float distance = std::numeric_limits<float>::infinity());
  /// The topmost collider at the point, or null.
  static PolygonCollider2D* OverlapPoint(Vector2 point);
  /// Every collider at the point, topmost first.
  static std::vector<PolygonCollider2D*> OverlapPointAll(Vector2 point);

  /// Rebuilds the grid now (after moving colliders within one frame).
  static void SyncTransforms();
  /// How many colliders the last query tested exactly.
  static size_t LastQueryCandidateCount();

  // Kept up by the colliders themselves.
  static void Register(PolygonCollider2D* collider);
  static void Unregister(PolygonCollider2D* collider);
  static void MarkChanged();
};

}  // namespace engine
