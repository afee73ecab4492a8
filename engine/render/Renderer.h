// The part shared by everything drawn in the world (sprites, particles): where it
// falls in the draw order, and how it draws itself through a camera.
//
// Draw order: sorting layer, then sorting order (both ascending), then depth
// (larger z is farther, so drawn first), then hierarchy order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Renderer : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;

  struct SortKey {
    int layer = 0;
    int order = 0;
    float depth = 0;
    size_t sequence = 0;  // place in the hierarchy walk
  };
  /// True when `a` is drawn before (under) `b`.
  static bool DrawsBefore(const SortKey& a, const SortKey& b);
  SortKey Key(size_t sequence) const;

  virtual void Draw(RenderDevice& device, const CameraView& view) = 0;

  /// Draws every active renderer of the current world in draw order.
  static void DrawWorld(RenderDevice& device, const CameraView& view);
};

/// Puts a textured quad (local corners min..max, transformed by `m`) into screen
/// pixels; `flipX` mirrors it about the local origin.
void DrawQuad(RenderDevice& device, const CameraView& view, const Affine2D& m, const Texture* texture,
              Vector2 localMin, Vector2 localMax, Color color, bool flipX = false);

}  // namespace engine
