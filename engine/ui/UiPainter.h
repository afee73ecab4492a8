// What a UI graphic draws with: tinted flat and textured shapes in screen
// pixels, the current fade, the shrink of pressed controls and the clip of masks.
// Without a device it only keeps the state (layout and hit tests still work).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class UiPainter {
 public:
  explicit UiPainter(RenderDevice* device) : device_(device) {}

  RenderDevice* Device() const { return device_; }
  /// Multiplies every colour drawn (fades and disabled or pressed looks).
  Color tint = Color::White();
  /// 1 draws colours as they are; 0 draws them grey (disabled controls).
  float saturation = 1;

  /// Shrinks or grows everything drawn from now about `center` (screen pixels).
  void PushZoom(Vector2 center, float scale) { zooms_.push_back({center, scale}); }
  void PopZoom() {
    if (!zooms_.empty()) zooms_.pop_back();
  }
  Vector2 Map(Vector2 p) const;

  /// Narrows drawing to `screenRect` (intersected with the current clip).
  void PushClip(const Rect& screenRect);
  void PopClip();
  std::optional<Rect> Clip() const { return clips_.empty() ? std::nullopt : std::optional<Rect>(clips_.back()); }

  void FillRect(const Rect& screenRect, Color color, float cornerRadius = 0);
  /// `uv` in texture fractions, origin top-left.
  void DrawTexture(const Texture* texture, const Rect& screenRect, const Rect& uv, Color color);
  /// Triangles in screen pixels; zoom and tint are applied here.
  void DrawMesh(const Texture* texture, std::vector<Vertex> vertices, std::span<const int> indices);

 private:
  void ApplyClip();
  struct Zoom {
    Vector2 center;
    float scale;
  };
  RenderDevice* device_;
  std::vector<Zoom> zooms_;
  std::vector<Rect> clips_;
};

}  // namespace engine::ui
