#include "game/build/Landing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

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

bool KeptClear(const Rect& box, const std::vector<Rect>& keepClear) {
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

Vector2 FreeOffset(const Rect& box, const std::vector<Rect>& placed, const Rect& arrival,
                   const std::vector<Rect>& keepClear) {
  if (box.Empty() || MostCovered(box, placed, kMostCovered) <= kMostCovered) return {};
  Spots spots(box, arrival, keepClear);
  for (const Rect& p : placed) spots.Add(p);
  return spots.FreeOffset();
}

// Spots -------------------------------------------------------------------------

Spots::Spots(const Rect& box, const Rect& arrival, const std::vector<Rect>& keepClear)
    : box_(box), arrival_(arrival), keepClear_(keepClear) {
  // Spots on a grid half the part's size apart, over the arrival area (or a few part
  // sizes around the spawn point without one).
  const float stepX = std::max(0.05f, box.width / 2), stepY = std::max(0.05f, box.height / 2);
  perStepX_ = 1 / stepX;
  perStepY_ = 1 / stepY;
  const Rect room = arrival.Empty() ? Rect{box.x - 4 * box.width, box.y - 4 * box.height, 9 * box.width, 9 * box.height} : arrival;
  const float minX = room.x - box.x, maxX = room.XMax() - box.XMax();
  const float minY = room.y - box.y, maxY = room.YMax() - box.YMax();
  // Every spot lies within the room (or across it, where the part is wider): parts
  // standing elsewhere cannot be covered, however many there are.
  reach_ = room.Union(box);
  const int nx = static_cast<int>(std::ceil((maxX - minX) / stepX)), ny = static_cast<int>(std::ceil((maxY - minY) / stepY));
  // A part wider than the room keeps the spawn point's place across it.
  for (int i = 0; i <= std::max(0, nx); ++i) {
    const float move = maxX < minX ? 0.f : std::min(maxX, minX + static_cast<float>(i) * stepX);
    const Rect spot = Moved(box, {move, 0});
    columns_.push_back({move, spot.x, spot.XMax()});
  }
  for (int j = 0; j <= std::max(0, ny); ++j) {
    const float move = maxY < minY ? 0.f : std::min(maxY, minY + static_cast<float>(j) * stepY);
    const Rect spot = Moved(box, {0, move});
    rows_.push_back({move, spot.y, spot.YMax()});
  }
  std::vector<float> distance(columns_.size() * rows_.size());
  for (size_t i = 0; i < columns_.size(); ++i)
    for (size_t j = 0; j < rows_.size(); ++j) {
      const Vector2 move{columns_[i].move, rows_[j].move};
      if (!KeptClear(Moved(box, move), keepClear)) continue;
      const size_t at = i * rows_.size() + j;
      spots_.push_back(static_cast<uint32_t>(at));
      distance[at] = move.x * move.x + move.y * move.y;
    }
  // Nearest first, so the first free spot is the answer; among spots as near, the
  // grid's own order.
  nearest_ = spots_;
  std::stable_sort(nearest_.begin(), nearest_.end(), [&](uint32_t a, uint32_t b) { return distance[a] < distance[b]; });
  Clear();
}

bool Spots::For(const Rect& box, const Rect& arrival, const std::vector<Rect>& keepClear) const {
  return box == box_ && arrival == arrival_ && keepClear == keepClear_;
}

void Spots::Clear() {
  // The places kept clear are no spots: covering everything, they are never chosen.
  covered_.assign(columns_.size() * rows_.size(), INFINITY);
  for (uint32_t at : spots_) covered_[at] = 0;
  free_ = spots_.size();
  coveredHere_ = coveredHereNear_ = 0;
}

std::pair<size_t, size_t> Spots::Overlapping(const std::vector<Line>& lines, float perStep, float from, float to) {
  // Where the step puts them, then put right by the edges themselves (the last line
  // is less than a step from the one before, and rounding may shift any by one).
  const size_t n = lines.size();
  const auto guess = [&](float edge) -> size_t {
    const float at = (edge - lines[0].min) * perStep;
    if (!(at > 0)) return 0;
    return at >= static_cast<float>(n) ? n : static_cast<size_t>(at);
  };
  size_t first = guess(from - (lines[0].max - lines[0].min));
  while (first > 0 && lines[first - 1].max > from) --first;
  while (first < n && !(lines[first].max > from)) ++first;
  size_t end = std::max(first, guess(to));
  while (end > first && !(lines[end - 1].min < to)) --end;
  while (end < n && lines[end].min < to) ++end;
  return {first, end};
}

Vector2 Spots::Move(uint32_t at) const {
  return {columns_[at / rows_.size()].move, rows_[at % rows_.size()].move};
}

void Spots::Add(const Rect& p) {
  const float area = Area(p);
  if (!(area > 0)) return;
  const float here = Area(box_.Intersect(p)) / area;
  coveredHere_ = std::max(coveredHere_, here);
  if (!p.Overlaps(reach_)) return;
  coveredHereNear_ = std::max(coveredHereNear_, here);
  // Only the spots that share some area with the part can cover it; each share is
  // worked out as a spot's own intersection with the part would give it.
  const float pxMax = p.XMax(), pyMax = p.YMax();
  const auto [firstColumn, endColumn] = Overlapping(columns_, perStepX_, p.x, pxMax);
  const auto [firstRow, endRow] = Overlapping(rows_, perStepY_, p.y, pyMax);
  heights_.clear();
  for (size_t r = firstRow; r < endRow; ++r)
    heights_.push_back(std::max(0.f, std::min(rows_[r].max, pyMax) - std::max(rows_[r].min, p.y)));
  const size_t row0 = firstRow;
  for (size_t c = firstColumn; c < endColumn; ++c) {
    const float width = std::max(0.f, std::min(columns_[c].max, pxMax) - std::max(columns_[c].min, p.x));
    float* covered = &covered_[c * rows_.size() + row0];
    for (size_t j = 0; j < heights_.size(); ++j) {
      float& most = covered[j];
      const float share = width * heights_[j] / area;
      if (!(most < share)) continue;
      if (most <= kMostCovered && share > kMostCovered) --free_;
      most = share;
    }
  }
}

Vector2 Spots::FreeOffset() const {
  if (box_.Empty() || coveredHere_ <= kMostCovered) return {};
  if (free_ > 0)
    for (uint32_t at : nearest_)
      if (covered_[at] <= kMostCovered) return Move(at);
  // Nowhere free: the spot that covers the placed parts least, the first such in the grid.
  uint32_t leastBad = 0;
  bool any = false;
  float leastCover = coveredHereNear_;
  for (uint32_t at : spots_)
    if (covered_[at] < leastCover) leastCover = covered_[at], leastBad = at, any = true;
  return any ? Move(leastBad) : Vector2{};
}

// Ground ------------------------------------------------------------------------

Vector2 Ground::FreeOffset(GameObject& area, const GameObject& part, const Rect& arrival,
                           const std::vector<Rect>& keepClear) {
  const size_t others = area.ChildCount() - (part.Parent() == &area ? 1 : 0);
  if (area_.Get() != &area || frame_ != engine::Time::frameCount || others != children_)
    Measure(area, part);
  else
    MeasureLandedAgain();
  const Rect box = WorldBox(part);
  if (box.Empty()) return {};
  return SpotsFor(box, arrival, keepClear).FreeOffset();
}

void Ground::Measure(GameObject& area, const GameObject& newPart) {
  if (area_.Get() != &area) {
    area_ = &area;
    placed_.clear();
    ++generation_;
  }
  frame_ = engine::Time::frameCount;
  lastLanded_.Reset();
  std::vector<Placed> now;
  now.reserve(placed_.size() + 1);
  size_t children = 0;
  const bool active = area.ActiveInHierarchy();
  for (const auto& child : area.Children()) {
    if (child.get() == &newPart) continue;
    ++children;
    if (!active || child->IsDestroying() || !child->ActiveSelf() || child->tag == Background::objectTag) continue;
    // A part still popping in is measured at its own size, not at the swing's.
    if (auto* draggable = child->GetComponent<Draggable>()) draggable->FinishPopIn();
    const Rect box = WorldBox(*child);
    if (!box.Empty()) now.push_back({child->Id(), box});
  }
  children_ = children;
  // Parts only added since: the spots learn of the new ones. Any other change, and
  // they learn the area again.
  const bool grown = now.size() >= placed_.size() &&
                     std::equal(placed_.begin(), placed_.end(), now.begin(),
                                [](const Placed& a, const Placed& b) { return a.part == b.part && a.box == b.box; });
  if (!grown) ++generation_;
  placed_ = std::move(now);
}

void Ground::MeasureLandedAgain() {
  // Of the parts placed since the frame's first landing, only the last can still be
  // popping in: each landing ends the pops before it, and no frame ran between.
  GameObject* last = lastLanded_.Get();
  if (!last) return;
  lastLanded_.Reset();
  const auto entry = std::find_if(placed_.rbegin(), placed_.rend(), [&](const Placed& p) { return p.part == last->Id(); });
  if (entry == placed_.rend()) return;
  Rect box;
  if (!last->IsDestroying() && last->ActiveInHierarchy()) {
    if (auto* draggable = last->GetComponent<Draggable>()) draggable->FinishPopIn();
    box = WorldBox(*last);
  }
  if (box == entry->box) return;
  if (box.Empty())
    placed_.erase(std::next(entry).base());
  else
    entry->box = box;
  ++generation_;
}

void Ground::Landed(GameObject& part) {
  GameObject* area = area_.Get();
  if (!area || part.Parent() != area) {
    frame_ = -1;  // measured afresh at the next landing
    return;
  }
  children_ = area->ChildCount();
  lastLanded_ = &part;
  if (part.IsDestroying() || !part.ActiveInHierarchy() || part.tag == Background::objectTag) return;
  const Rect box = WorldBox(part);
  if (!box.Empty()) placed_.push_back({part.Id(), box});
}

Spots& Ground::SpotsFor(const Rect& box, const Rect& arrival, const std::vector<Rect>& keepClear) {
  auto known = std::find_if(known_.begin(), known_.end(), [&](const Known& k) { return k.spots.For(box, arrival, keepClear); });
  if (known == known_.end()) {
    if (known_.size() < kMostKnown) {
      known_.push_back({Spots(box, arrival, keepClear), generation_, 0, 0});
      known = std::prev(known_.end());
    } else {
      known = std::min_element(known_.begin(), known_.end(), [](const Known& a, const Known& b) { return a.used < b.used; });
      *known = {Spots(box, arrival, keepClear), generation_, 0, 0};
    }
  }
  if (known->generation != generation_) {
    known->spots.Clear();
    known->generation = generation_;
    known->told = 0;
  }
  for (; known->told < placed_.size(); ++known->told) known->spots.Add(placed_[known->told].box);
  known->used = ++uses_;
  return known->spots;
}

}  // namespace game::Landing
