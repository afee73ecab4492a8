/*
 * Builds vertex lists for rectangles, textured quads and meshes and hands them to the render
 * device. FillRect and DrawTexture only make geometry; both end in DrawMesh, which applies zoom,
 * tint and saturation, so that state must be set before the draw call. Clips take another path: a
 * push or pop sends the top of the clip stack straight to the device, without passing it through
 * the zooms.
 */
#include "engine/ui/UiPainter.h"

#include <cmath>

namespace engine::ui {

// The newest zoom is applied first, then the outer ones. A point at 10 under a zoom of 0.5 about
// 20 lands at 15, and an outer zoom then scales that 15.
Vector2 UiPainter::Map(Vector2 p) const {
  for (auto it = zooms_.rbegin(); it != zooms_.rend(); ++it) p = it->center + (p - it->center) * it->scale;
  return p;
}

void UiPainter::PushClip(const Rect& r) {
  // An entry is already cut to the one below it, so the top alone is the full clip and a pop
  // restores the former one.
  clips_.push_back(clips_.empty() ? r : clips_.back().Intersect(r));
  ApplyClip();
}

void UiPainter::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void UiPainter::ApplyClip() {
  if (!device_) return;
  if (clips_.empty()) {
    device_->SetClip(std::nullopt);
    return;
  }
  const Rect& c = clips_.back();
  // Rounds outwards so that partly covered pixels stay visible: x from 1.2 to 3.5 becomes 1 to 4,
  // a width of 3.
  const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  const int x1 = static_cast<int>(std::ceil(c.XMax())), y1 = static_cast<int>(std::ceil(c.YMax()));
  device_->SetClip(RectInt{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void UiPainter::FillRect(const Rect& r, Color color, float radius) {
  if (r.Empty() || color.a <= 0) return;
  // Corners may not overlap, so a 20 by 10 rectangle gets a radius of at most 5.
  radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
  std::vector<Vertex> v;
  std::vector<int> idx;
  if (radius < 0.5f) {
    v = {{{r.x, r.y}, color, {0, 0}}, {{r.XMax(), r.y}, color, {1, 0}},
         {{r.XMax(), r.YMax()}, color, {1, 1}}, {{r.x, r.YMax()}, color, {0, 1}}};
    idx = {0, 1, 2, 0, 2, 3};
  } else {
    // A fan from the centre through the four rounded corners.
    constexpr int kSegments = 8;
    v.push_back({r.Center(), color, {0.5f, 0.5f}});
    const Vector2 centres[4] = {{r.XMax() - radius, r.y + radius},
                                {r.XMax() - radius, r.YMax() - radius},
                                {r.x + radius, r.YMax() - radius},
                                {r.x + radius, r.y + radius}};
    const float startAngle[4] = {-90.f, 0.f, 90.f, 180.f};
    for (int corner = 0; corner < 4; ++corner)
      for (int s = 0; s <= kSegments; ++s) {
        const float a = (startAngle[corner] + 90.f * s / kSegments) * DegToRad;
        v.push_back({centres[corner] + Vector2{std::cos(a), std::sin(a)} * radius, color, {0.5f, 0.5f}});
      }
    // Four corners of nine points make 36 rim vertices after the centre at index 0. The last
    // triangle is 0, 36, 1, which closes the fan.
    const int rim = static_cast<int>(v.size()) - 1;
    for (int i = 1; i <= rim; ++i) {
      idx.push_back(0);
      idx.push_back(i);
      idx.push_back(i == rim ? 1 : i + 1);
    }
  }
  DrawMesh(nullptr, std::move(v), idx);
}

void UiPainter::DrawTexture(const Texture* texture, const Rect& r, const Rect& uv, Color color) {
  if (r.Empty() || color.a <= 0) return;
  std::vector<Vertex> v = {{{r.x, r.y}, color, {uv.x, uv.y}},
                           {{r.XMax(), r.y}, color, {uv.XMax(), uv.y}},
                           {{r.XMax(), r.YMax()}, color, {uv.XMax(), uv.YMax()}},
                           {{r.x, r.YMax()}, color, {uv.x, uv.YMax()}}};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  DrawMesh(texture, std::move(v), kQuad);
}

void UiPainter::DrawMesh(const Texture* texture, std::vector<Vertex> vertices, std::span<const int> indices) {
  if (!device_ || vertices.empty() || indices.empty()) return;
  for (auto& vert : vertices) {
    vert.position = Map(vert.position);
    Color c = vert.color * tint;
    // Blends towards the weighted grey after tinting. Pure red at saturation 0.5 has a grey of 0.3
    // and becomes 0.65, 0.15, 0.15; alpha is untouched.
    if (saturation < 1) {
      const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      c = {Lerp(grey, c.r, saturation), Lerp(grey, c.g, saturation), Lerp(grey, c.b, saturation), c.a};
    }
    vert.color = c;
  }
  device_->DrawGeometry(texture, vertices, indices);
}

}  // namespace engine::ui
