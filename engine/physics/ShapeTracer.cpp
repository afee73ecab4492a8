/*
 * Turns the solid pixels of an image into simplified closed outlines. TracePixels collects the
 * pixel sides between solid and clear, links them into loops, drops small loops, removes points on
 * straight runs and hands the rest to SimplifyClosed. Trace then converts the result from pixels
 * to world units about the pivot. A static initializer installs Trace as the Sprite shape tracer.
 */
#include "engine/physics/ShapeTracer.h"

#include <cmath>

namespace engine {
namespace {

// Sprites get their collider outlines from here when they have none authored.
const bool tracerInstalled = [] {
  Sprite::SetShapeTracer(
      [](const Sprite& s) { return ShapeTracer::Trace(s.Pixels(), s.pixelsPerUnit, s.pivot); });
  return true;
}();

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a, ap = p - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  // When a and b coincide there is no direction to project on, so the distance is taken to a
  // itself.
  float t = len2 > 0 ? (ap.x * ab.x + ap.y * ab.y) / len2 : 0.f;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return (p - (a + ab * t)).Length();
}

// Marks in keep the points between first and last that must stay; the end points are the caller's
// to mark. A range is split at its farthest point only if that point strays beyond the tolerance.
// For (0,0), (5,1), (10,0) and a tolerance of 1.5, the middle point is 1 away and is dropped.
void Simplify(const Path2D& points, size_t first, size_t last, float tolerance, std::vector<bool>& keep) {
  // An explicit stack: long outlines would recurse too deeply.
  std::vector<std::pair<size_t, size_t>> stack{{first, last}};
  while (!stack.empty()) {
    auto [a, b] = stack.back();
    stack.pop_back();
    if (b <= a + 1) continue;
    float worst = -1;
    size_t index = a;
    for (size_t i = a + 1; i < b; ++i) {
      const float d = DistanceToSegment(points[i], points[a], points[b % points.size()]);
      if (d > worst) {
        worst = d;
        index = i;
      }
    }
    if (worst > tolerance) {
      keep[index] = true;
      stack.emplace_back(a, index);
      stack.emplace_back(index, b);
    }
  }
}

/// Douglas-Peucker on a closed loop: split at the point farthest from the first.
Path2D SimplifyClosed(const Path2D& loop, float tolerance) {
  const size_t n = loop.size();
  if (n <= 4) return loop;
  size_t far = 0;
  float best = -1;
  for (size_t i = 1; i < n; ++i) {
    const float d = (loop[i] - loop[0]).Length();
    if (d > best) {
      best = d;
      far = i;
    }
  }
  std::vector<bool> keep(n, false);
  // A closed loop has no natural ends, so these two points serve as fixed ends for the two halves.
  // Only they may survive, which is why the caller checks for at least three points.
  keep[0] = keep[far] = true;
  Simplify(loop, 0, far, tolerance, keep);
  Simplify(loop, far, n, tolerance, keep);  // index n wraps to the first point
  Path2D out;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) out.push_back(loop[i]);
  return out;
}

// The shoelace formula, without the sign, so outlines and holes are measured alike. A 2 x 2 block
// gives 4 and passes the default minimum; a lone pixel gives 1 and does not.
float Area(const Path2D& p) {
  double a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  return static_cast<float>(std::abs(a) * 0.5);
}

}  // namespace

std::vector<Path2D> ShapeTracer::TracePixels(const Image& image, const Options& options) {
  std::vector<Path2D> result;
  if (image.Empty() || image.channels != 4 ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4)
    return result;
  const int w = image.width, h = image.height;
  // Anything beyond the image counts as clear, so shapes touching the border still get closed
  // outlines.
  const auto solid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && image.At(x, y)[3] >= options.alphaThreshold;
  };
  const int cw = w + 1;
  // Corners form a grid one wider and one taller than the pixels. For w = 3, corner (2, 1) is 1 *
  // 4 + 2 = 6, and point turns 6 back into (2, 1).
  const auto corner = [cw](int x, int y) { return y * cw + x; };

  // Every pixel side between solid and clear becomes a directed edge, clockwise
  // on screen around the solid side; edges then join into closed loops.
  struct Edge {
    int from, to;
  };
  std::vector<Edge> edges;
  // Two slots per corner suffice: two edges leave a corner only where solid pixels meet
  // diagonally, otherwise at most one does.
  std::vector<int> outgoing(static_cast<size_t>(cw) * (h + 1) * 2, -1);
  const auto add = [&](int from, int to) {
    const size_t slot = static_cast<size_t>(from) * 2;
    outgoing[outgoing[slot] < 0 ? slot : slot + 1] = static_cast<int>(edges.size());
    edges.push_back({from, to});
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!solid(x, y)) continue;
      if (!solid(x, y - 1)) add(corner(x, y), corner(x + 1, y));
      if (!solid(x + 1, y)) add(corner(x + 1, y), corner(x + 1, y + 1));
      if (!solid(x, y + 1)) add(corner(x + 1, y + 1), corner(x, y + 1));
      if (!solid(x - 1, y)) add(corner(x, y + 1), corner(x, y));
    }

  std::vector<bool> used(edges.size(), false);
  const auto point = [cw](int c) { return Vector2{static_cast<float>(c % cw), static_cast<float>(c / cw)}; };
  for (size_t start = 0; start < edges.size(); ++start) {
    if (used[start]) continue;
    Path2D loop;
    size_t e = start;
    const int origin = edges[start].from;
    while (true) {
      used[e] = true;
      loop.push_back(point(edges[e].from));
      const int at = edges[e].to;
      if (at == origin) break;
      const size_t slot = static_cast<size_t>(at) * 2;
      int next = outgoing[slot];
      const int other = outgoing[slot + 1];
      if (other >= 0) {
        // Two pixels touching only at a corner: turn right, which keeps them apart.
        const Vector2 in = point(edges[e].to) - point(edges[e].from);
        const Vector2 outA = point(edges[static_cast<size_t>(next)].to) - point(at);
        const float turnA = in.x * outA.y - in.y * outA.x;  // > 0: clockwise on screen
        // For solid pixels (0,0) and (1,1), the walk comes down to corner (1,1) with in=(0,1). The
        // edge to (0,1) gives turnA = 1, a right turn that stays on the first pixel; the edge to
        // (2,1) would cross to the second.
        if (used[static_cast<size_t>(next)] || (!used[static_cast<size_t>(other)] && turnA <= 0)) next = other;
      }
      if (next < 0 || used[static_cast<size_t>(next)]) break;
      e = static_cast<size_t>(next);
    }
    if (Area(loop) < options.minAreaPixels) continue;
    // Keep only the corners where the outline turns.
    Path2D corners;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
      const Vector2 prev = loop[(i + n - 1) % n], cur = loop[i], nxt = loop[(i + 1) % n];
      const Vector2 d1 = cur - prev, d2 = nxt - cur;
      // A zero cross product means the outline runs straight on. A 10 x 1 strip goes from 22
      // points to 4.
      if (d1.x * d2.y - d1.y * d2.x != 0) corners.push_back(cur);
    }
    Path2D simple = SimplifyClosed(corners, options.tolerancePixels);
    if (simple.size() >= 3) result.push_back(std::move(simple));
  }
  return result;
}

std::vector<Path2D> ShapeTracer::Trace(const Image& image, float pixelsPerUnit, Vector2 pivot,
                                       const Options& options) {
  std::vector<Path2D> paths = TracePixels(image, options);
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : Sprite::kDefaultPixelsPerUnit;
  const float px = pivot.x * image.width, py = pivot.y * image.height;
  // Image rows run downwards, so y is flipped before the pivot is subtracted. In a 100 x 100 image
  // with a centred pivot and 100 pixels per unit, the top right corner (100, 0) becomes (0.5,
  // 0.5).
  for (auto& path : paths)
    for (auto& p : path) p = {(p.x - px) / ppu, ((image.height - p.y) - py) / ppu};
  return paths;
}

}  // namespace engine
