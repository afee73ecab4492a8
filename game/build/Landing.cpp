#include "game/build/Landing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "game/build/Background.h"
#include "game/build/Draggable.h"

namespace game::Landing {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

namespace {

float Area(const Rect& r) { return std::max(0.f, r.width) * std::max(0.f, r.height); }

Rect Moved(const Rect& r, Vector2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

/// The largest share of one placed box that `box` covers, or some share above `enough`
/// as soon as one is found: a spot that covers one part too much needs no more looking.
float MostCovered(const Rect& box, const std::vector<Rect>& placed, float enough = INFINITY) {
  float most = 0;
  for (const Rect& p : placed) {
    if (Area(p) > 0) most = std::max(most, Area(box.Intersect(p)) / Area(p));
    if (most > enough) break;
  }
  return most;
}

bool Clear(const Rect& box, const std::vector<Rect>& keepClear) {
  return std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& k) { return Area(box.Intersect(k)) > 0; });
}

void Grow(Rect& into, const Rect& r, bool& any) {
  if (!any) {
    into = r;
    any = true;
    return;
  }
  into = Rect::MinMax({std::min(into.x, r.x), std::min(into.y, r.y)}, {std::max(into.XMax(), r.XMax()), std::max(into.YMax(), r.YMax())});
}

void Collect(const GameObject& o, Rect& box, bool& any) {
  if (!o.ActiveInHierarchy()) return;
  if (const auto* sprite = o.GetComponent<engine::SpriteRenderer>(); sprite && sprite->sprite && sprite->Enabled()) {
    const engine::Affine2D world = o.WorldMatrix();
    const Vector2 lo = sprite->LocalMin(), hi = sprite->LocalMax();
    Vector2 a{1e30f, 1e30f}, b{-1e30f, -1e30f};
    for (Vector2 c : {lo, hi, Vector2{lo.x, hi.y}, Vector2{hi.x, lo.y}}) {
      const engine::Vector3 w = world.Apply({c.x, c.y, 0});
      a = {std::min(a.x, w.x), std::min(a.y, w.y)};
      b = {std::max(b.x, w.x), std::max(b.y, w.y)};
    }
    Grow(box, Rect::MinMax(a, b), any);
  }
  for (const auto& child : o.Children()) Collect(*child, box, any);
}

}  // namespace

Rect WorldBox(const GameObject& part) {
  Rect box;
  bool any = false;
  Collect(part, box, any);
  return box;
}

std::vector<Rect> PlacedBoxes(GameObject& area, const GameObject* newPart) {
  std::vector<Rect> boxes;
  for (const auto& child : area.Children()) {
    if (child.get() == newPart || child->IsDestroying() || !child->ActiveInHierarchy()) continue;
    if (child->tag == Background::objectTag) continue;
    // A part still popping in is measured at its own size, not at the swing's.
    if (auto* draggable = child->GetComponent<Draggable>()) draggable->FinishPopIn();
    const Rect box = WorldBox(*child);
    if (!box.Empty()) boxes.push_back(box);
  }
  return boxes;
}

Vector2 FreeOffset(const Rect& box, const std::vector<Rect>& allPlaced, const Rect& arrival,
                   const std::vector<Rect>& keepClear) {
  if (box.Empty() || MostCovered(box, allPlaced, kMostCovered) <= kMostCovered) return {};
  // Spots on a grid half the part's size apart, over the arrival area (or a few part
  // sizes around the spawn point without one).
  const float stepX = std::max(0.05f, box.width / 2), stepY = std::max(0.05f, box.height / 2);
  Rect room = arrival.Empty() ? Rect{box.x - 4 * box.width, box.y - 4 * box.height, 9 * box.width, 9 * box.height} : arrival;
  const float minX = room.x - box.x, maxX = room.XMax() - box.XMax();
  const float minY = room.y - box.y, maxY = room.YMax() - box.YMax();
  // Every spot lies within the room (or across it, where the part is wider): parts
  // standing elsewhere cannot be covered, however many there are.
  std::vector<Rect> placed;
  const Rect reach = room.Union(box);
  for (const Rect& p : allPlaced)
    if (p.Overlaps(reach)) placed.push_back(p);

  struct Spot {
    Vector2 move;
    float distance;
  };
  std::vector<Spot> spots;
  const int nx = static_cast<int>(std::ceil((maxX - minX) / stepX)), ny = static_cast<int>(std::ceil((maxY - minY) / stepY));
  for (int i = 0; i <= std::max(0, nx); ++i)
    for (int j = 0; j <= std::max(0, ny); ++j) {
      // A part wider than the room keeps the spawn point's place across it.
      const Vector2 move{maxX < minX ? 0.f : std::min(maxX, minX + static_cast<float>(i) * stepX),
                         maxY < minY ? 0.f : std::min(maxY, minY + static_cast<float>(j) * stepY)};
      if (Clear(Moved(box, move), keepClear)) spots.push_back({move, move.x * move.x + move.y * move.y});
    }
  // Nearest first, so the first free spot is the answer; among spots as near, the
  // grid's own order.
  std::vector<size_t> nearest(spots.size());
  for (size_t k = 0; k < nearest.size(); ++k) nearest[k] = k;
  std::stable_sort(nearest.begin(), nearest.end(), [&](size_t a, size_t b) { return spots[a].distance < spots[b].distance; });
  for (size_t k : nearest)
    if (MostCovered(Moved(box, spots[k].move), placed, kMostCovered) <= kMostCovered) return spots[k].move;
  // Nowhere free: the spot that covers the placed parts least, the first such in the grid.
  Vector2 leastBad{};
  float leastCover = MostCovered(box, placed);
  for (const Spot& spot : spots) {
    const float cover = MostCovered(Moved(box, spot.move), placed, leastCover);
    if (cover < leastCover) leastCover = cover, leastBad = spot.move;
  }
  return leastBad;
}

}  // namespace game::Landing
