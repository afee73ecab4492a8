#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

/// A collider covering more cells than this (a whole background) is kept in a
/// short list tested by every query instead of filling the grid.
constexpr long long kMaxCellsPerCollider = 4096;

struct Grid {
  std::vector<PolygonCollider2D*> colliders;  // registered, in the order they were enabled
  // Where each registered collider stands in `colliders`; one taken away leaves a
  // hole there until the next rebuild closes the gaps, so a building of thousands
  // of parts is registered and taken away in linear time.
  std::unordered_map<const PolygonCollider2D*, size_t> places;
  size_t holes = 0;
  std::vector<Bounds2D> bounds;               // per collider, as of the last rebuild
  std::unordered_map<long long, std::vector<int>> cells;
  std::vector<int> large;
  float cellSize = 1.f;
  long long builtFrame = -1;
  bool dirty = true;
  size_t lastCandidates = 0;
};

Grid& State() {
  static Grid grid;
  return grid;
}

long long CellKey(long long cx, long long cy) { return (cx << 32) ^ (cy & 0xffffffffLL); }
// Far beyond any scene, and small enough that no cell arithmetic overflows: a
// place or size read from a file may be any finite float.
constexpr double kCellReach = static_cast<double>(1ll << 30);
long long CellOf(float v, float size) {
  const double cell = std::floor(static_cast<double>(v) / size);
  if (!(cell > -kCellReach)) return -(1ll << 30);  // NaN too
  return cell < kCellReach ? static_cast<long long>(cell) : (1ll << 30);
}

void CloseHoles(Grid& g) {
  if (g.holes == 0) return;
  std::erase(g.colliders, nullptr);
  for (size_t i = 0; i < g.colliders.size(); ++i) g.places[g.colliders[i]] = i;
  g.holes = 0;
}

void Rebuild(Grid& g) {
  CloseHoles(g);
  g.cells.clear();
  g.large.clear();
  g.bounds.resize(g.colliders.size());
  double sizeSum = 0;
  int counted = 0;
  for (size_t i = 0; i < g.colliders.size(); ++i) {
    g.bounds[i] = g.colliders[i]->WorldBounds();
    const float extent = std::max(g.bounds[i].max.x - g.bounds[i].min.x, g.bounds[i].max.y - g.bounds[i].min.y);
    if (std::isfinite(extent) && extent > 0) {
      sizeSum += extent;
      ++counted;
    }
  }
  // Cells about the size of a typical collider keep each one in a few cells.
  g.cellSize = counted ? std::clamp(static_cast<float>(sizeSum / counted), 0.25f, 64.f) : 1.f;
  for (size_t i = 0; i < g.colliders.size(); ++i) {
    const Bounds2D& b = g.bounds[i];
    if (!std::isfinite(b.min.x) || !std::isfinite(b.min.y) || !std::isfinite(b.max.x) || !std::isfinite(b.max.y))
      continue;
    const long long x0 = CellOf(b.min.x, g.cellSize), x1 = CellOf(b.max.x, g.cellSize);
    const long long y0 = CellOf(b.min.y, g.cellSize), y1 = CellOf(b.max.y, g.cellSize);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerCollider) {
      g.large.push_back(static_cast<int>(i));
      continue;
    }
    for (long long y = y0; y <= y1; ++y)
      for (long long x = x0; x <= x1; ++x) g.cells[CellKey(x, y)].push_back(static_cast<int>(i));
  }
  g.builtFrame = Time::frameCount;
  g.dirty = false;
}

// Queries must come through here: it rebuilds when the collider set or a shape has changed, and on
// the first query of each frame to pick up movement.
Grid& Ready() {
  Grid& g = State();
  if (g.dirty || g.builtFrame != Time::frameCount) Rebuild(g);
  return g;
}

struct Rank {
  int layer = 0, order = 0;
  float depth = 0;
  int sequence = 0;
};

// An object without a SpriteRenderer on itself or an ancestor ranks at layer 0, order 0. The index
// serves as the last tie-break, so two colliders never rank equal and the sort order is fixed.
Rank RankOf(const Grid& g, int index) {
  PolygonCollider2D* c = g.colliders[static_cast<size_t>(index)];
  Rank r;
  r.sequence = index;
  if (GameObject* o = c->Owner()) {
    r.depth = o->Position().z;
    if (auto* sr = o->GetComponentInParent<SpriteRenderer>()) {
      r.layer = sr->sortingLayer;
      r.order = sr->sortingOrder;
    }
  }
  return r;
}

/// True when `a` is seen on top of `b`.
bool Above(const Rank& a, const Rank& b) {
  if (a.layer != b.layer) return a.layer > b.layer;
  if (a.order != b.order) return a.order > b.order;
  if (a.depth != b.depth) return a.depth < b.depth;
  return a.sequence > b.sequence;  // drawn later
}

bool Usable(const PolygonCollider2D* c) { return c->Owner() && c->IsActiveAndEnabled() && !c->Owner()->IsDestroying(); }

/// Colliders whose bounds hold the point, sorted topmost first.
std::vector<int> HitsAt(Vector2 p) {
  Grid& g = Ready();
  std::vector<int> candidates;
  // One cell is enough for a point, because a collider is listed in every cell its bounds overlap.
  // Large colliders are in no cell, so adding them cannot produce duplicates.
  if (auto it = g.cells.find(CellKey(CellOf(p.x, g.cellSize), CellOf(p.y, g.cellSize))); it != g.cells.end())
    candidates = it->second;
  candidates.insert(candidates.end(), g.large.begin(), g.large.end());
  g.lastCandidates = 0;
  std::vector<std::pair<Rank, int>> hits;
  for (int i : candidates) {
    if (!g.bounds[static_cast<size_t>(i)].Contains(p)) continue;
    PolygonCollider2D* c = g.colliders[static_cast<size_t>(i)];
    ++g.lastCandidates;
    if (Usable(c) && c->OverlapPoint(p)) hits.emplace_back(RankOf(g, i), i);
  }
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return Above(a.first, b.first); });
  std::vector<int> out;
  for (auto& h : hits) out.push_back(h.second);
  return out;
}

/// Where the segment a->b first enters the collider, as a fraction of its length.
std::optional<float> EntryAlong(const PolygonCollider2D& c, Vector2 a, Vector2 b) {
  // Starting inside counts as a hit at once; otherwise the loop would report the edge where the
  // segment leaves.
  if (c.OverlapPoint(a)) return 0.f;
  const Affine2D m = c.Owner()->WorldMatrix();
  const Vector2 d = b - a;
  std::optional<float> best;
  for (int i = 0; i < c.PathCount(); ++i) {
    const Path2D& path = c.GetPath(i);
    for (size_t k = 0, j = path.size() - 1; k < path.size(); j = k++) {
      const Vector2 p = m.Apply(Vector3(path[j])).XY(), q = m.Apply(Vector3(path[k])).XY();
      const Vector2 e = q - p;
      // Solves a + d*t = p + e*u with cross products; t is the fraction along the segment and u
      // along the edge. For a=(0,0), b=(10,0) and an edge from (4,-1) to (4,1), den is 20, t is
      // 0.4 and u is 0.5, so the hit lies 4 units out. A den near zero means the two are parallel.
      const float den = d.x * e.y - d.y * e.x;
      if (std::abs(den) < 1e-12f) continue;
      const Vector2 ap = p - a;
      const float t = (ap.x * e.y - ap.y * e.x) / den;
      const float u = (ap.x * d.y - ap.y * d.x) / den;
      if (t >= 0 && t <= 1 && u >= 0 && u <= 1 && (!best || t < *best)) best = t;
    }
  }
  return best;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
  const float len = direction.Length();
  // Written as a negation so that a NaN distance also ends up in the point query.
  if (len < 1e-9f || !(distance > 0)) {
    PolygonCollider2D* c = OverlapPoint(origin);
    return c ? RaycastHit2D{c, origin, 0} : RaycastHit2D{};
  }
  // A ray long enough to cross any scene the game builds.
  const float reach = std::min(distance, 1e5f);
  const Vector2 end = origin + direction / len * reach;
  Grid& g = Ready();
  std::vector<int> candidates;
  const long long x0 = CellOf(std::min(origin.x, end.x), g.cellSize), x1 = CellOf(std::max(origin.x, end.x), g.cellSize);
  const long long y0 = CellOf(std::min(origin.y, end.y), g.cellSize), y1 = CellOf(std::max(origin.y, end.y), g.cellSize);
  // The cell range is the box around the whole ray, not just the cells it crosses. With the
  // default infinite distance, a horizontal ray over cells of size 1 spans about 100001 of them,
  // so testing every collider is cheaper than looking them all up.
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerCollider) {
    for (size_t i = 0; i < g.colliders.size(); ++i) candidates.push_back(static_cast<int>(i));
  } else {
    for (long long y = y0; y <= y1; ++y)
      for (long long x = x0; x <= x1; ++x)
        if (auto it = g.cells.find(CellKey(x, y)); it != g.cells.end())
          candidates.insert(candidates.end(), it->second.begin(), it->second.end());
    candidates.insert(candidates.end(), g.large.begin(), g.large.end());
    // A collider spanning several cells is gathered once per cell; sorting lets unique drop the
    // repeats.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  }
  g.lastCandidates = candidates.size();
  int best = -1;
  float bestT = 0;
  for (int i : candidates) {
    PolygonCollider2D* c = g.colliders[static_cast<size_t>(i)];
    if (!Usable(c)) continue;
    auto t = EntryAlong(*c, origin, end);
    if (!t) continue;
    // Entries within 1e-6 of the ray's length count as a tie, and the collider seen on top wins
    // it.
    if (best < 0 || *t < bestT - 1e-6f || (std::abs(*t - bestT) <= 1e-6f && Above(RankOf(g, i), RankOf(g, best)))) {
      best = i;
      bestT = *t;
    }
  }
  if (best < 0) return {};
  return {g.colliders[static_cast<size_t>(best)], origin + (end - origin) * bestT, bestT * reach};
}

PolygonCollider2D* Physics2D::OverlapPoint(Vector2 point) {
  auto hits = HitsAt(point);
  return hits.empty() ? nullptr : State().colliders[static_cast<size_t>(hits.front())];
}

std::vector<PolygonCollider2D*> Physics2D::OverlapPointAll(Vector2 point) {
  std::vector<PolygonCollider2D*> out;
  for (int i : HitsAt(point)) out.push_back(State().colliders[static_cast<size_t>(i)]);
  return out;
}

void Physics2D::SyncTransforms() { Rebuild(State()); }

size_t Physics2D::LastQueryCandidateCount() { return State().lastCandidates; }

void Physics2D::Register(PolygonCollider2D* collider) {
  Grid& g = State();
  if (g.places.try_emplace(collider, g.colliders.size()).second) g.colliders.push_back(collider);
  g.dirty = true;
}

void Physics2D::Unregister(PolygonCollider2D* collider) {
  Grid& g = State();
  const auto it = g.places.find(collider);
  if (it == g.places.end()) return;
  g.colliders[it->second] = nullptr;
  g.places.erase(it);
  ++g.holes;
  g.dirty = true;
}

void Physics2D::MarkChanged() { State().dirty = true; }

}  // namespace engine
