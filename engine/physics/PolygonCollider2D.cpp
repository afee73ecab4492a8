/*
 * Holds a collider's outline in local space and answers whether a point lies inside it. Changes to
 * the paths end in SetPath, which recomputes the local bounds and tells Physics2D that its grid is
 * stale. Tests bring a world point into local space, so moving the object leaves the paths
 * untouched.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

ZV_REGISTER_COMPONENT(engine::PolygonCollider2D)

namespace {
// GetPath returns a reference, so the empty answer needs an object that outlives the call.
const Path2D kNoPath;
}

void PolygonCollider2D::SetPathCount(int count) {
  paths_.resize(static_cast<size_t>(std::clamp(count, 0, 1 << 16)));
  // Index -1 replaces no path and only refreshes the bounds and marks the grid changed.
  SetPath(-1, {});
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
  if (index >= 0) {
    if (index >= PathCount()) {
      Log::Error("A collider has no path " + std::to_string(index) + " (it has " + std::to_string(PathCount()) + ").");
      return;
    }
    paths_[static_cast<size_t>(index)] = std::move(points);
  }
  const float inf = std::numeric_limits<float>::infinity();
  localBounds_ = {{inf, inf}, {-inf, -inf}};
  for (auto& path : paths_)
    for (auto& p : path) {
      localBounds_.min = {std::min(localBounds_.min.x, p.x), std::min(localBounds_.min.y, p.y)};
      localBounds_.max = {std::max(localBounds_.max.x, p.x), std::max(localBounds_.max.y, p.y)};
    }
  // With no points the box is still inverted, from +infinity to -infinity; it becomes a zero box
  // so that WorldBounds stays finite.
  if (localBounds_.min.x > localBounds_.max.x) localBounds_ = {};
  Physics2D::MarkChanged();
}

const Path2D& PolygonCollider2D::GetPath(int index) const {
  return index >= 0 && index < PathCount() ? paths_[static_cast<size_t>(index)] : kNoPath;
}

bool PolygonCollider2D::BuildFromSprite() {
  auto* renderer = Owner() ? Owner()->GetComponent<SpriteRenderer>() : nullptr;
  if (!renderer || !renderer->sprite) return false;
  std::vector<Path2D> paths = renderer->sprite->PhysicsShape();
  // Mirroring reverses the winding of each path, which the even-odd rule ignores.
  if (renderer->flipX)
    for (auto& path : paths)
      for (auto& p : path) p.x = -p.x;
  paths_ = std::move(paths);
  SetPath(-1, {});
  return true;
}

bool PolygonCollider2D::ContainsLocal(Vector2 p) const {
  if (!localBounds_.Contains(p)) return false;
  bool inside = false;
  for (const auto& path : paths_) {
    const size_t n = path.size();
    if (n < 3) continue;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const Vector2 a = path[i], b = path[j];
      // Counts the edges crossed to the right of p, across all paths together, so a hole flips the
      // result back. Comparing with > on both ends counts a shared vertex once and skips level
      // edges, which also prevents a division by zero. In a square from (0,0) to (2,2), the point
      // (1,1) crosses only the edge at x=2 and is inside.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
  }
  return inside;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
  if (!Owner()) return false;
  return ContainsLocal(Owner()->WorldMatrix().Inverse().Apply(Vector3(worldPoint)).XY());
}

Bounds2D PolygonCollider2D::LocalBounds() const { return localBounds_; }

Bounds2D PolygonCollider2D::WorldBounds() const {
  if (!Owner()) return localBounds_;
  const Affine2D m = Owner()->WorldMatrix();
  // All four corners are needed because rotation can make any of them the extreme. The box may be
  // loose: a unit square turned 45 degrees gets one about 1.41 wide.
  const Vector2 corners[4] = {localBounds_.min, {localBounds_.max.x, localBounds_.min.y}, localBounds_.max,
                              {localBounds_.min.x, localBounds_.max.y}};
  Bounds2D b{m.Apply(Vector3(corners[0])).XY(), m.Apply(Vector3(corners[0])).XY()};
  for (const Vector2& c : corners) {
    const Vector2 w = m.Apply(Vector3(c)).XY();
    b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
    b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
  }
  return b;
}

void PolygonCollider2D::Awake() {
  // Paths set before Awake are kept; the sprite is only the fallback.
  if (paths_.empty()) BuildFromSprite();
}

void PolygonCollider2D::OnEnable() { Physics2D::Register(this); }
void PolygonCollider2D::OnDisable() { Physics2D::Unregister(this); }
PolygonCollider2D::~PolygonCollider2D() { Physics2D::Unregister(this); }

}  // namespace engine
