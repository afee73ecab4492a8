// An axis-aligned rectangle of floats. Screen rectangles have their origin at the
// top-left with y down; canvas rectangles have y up. The type does not care.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 Size() const { return {width, height}; }
  /// Edges count as inside, so neighbouring buttons share no gap a finger can fall through.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  /// Whether the two share some area; an empty rectangle overlaps nothing.
  constexpr bool Overlaps(const Rect& o) const {
    return !Empty() && !o.Empty() && x < o.XMax() && o.x < XMax() && y < o.YMax() && o.y < YMax();
  }
  /// Whether `o` lies wholly inside, edges included.
  constexpr bool Encloses(const Rect& o) const {
    return o.x >= x && o.y >= y && o.XMax() <= XMax() && o.YMax() <= YMax();
  }
  /// The smallest rectangle holding both; an empty one adds nothing.
  Rect Union(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const float x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    return {x0, y0, std::max(XMax(), o.XMax()) - x0, std::max(YMax(), o.YMax()) - y0};
  }
  /// Grown by `by` on every side (shrunk when negative).
  constexpr Rect Grown(float by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
  Rect Intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
};

}  // namespace engine
