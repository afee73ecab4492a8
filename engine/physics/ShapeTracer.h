// Outlines of the opaque parts of a picture, for colliders: contours traced
// along pixel edges, simplified (Douglas-Peucker), one path per outline, holes
// as paths of their own (read with the even-odd rule).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace engine {

class ShapeTracer {
 public:
  struct Options {
    /// A pixel counts as solid from this alpha up.
    uint8_t alphaThreshold = 64;
    /// How far (pixels) a simplified outline may stray from the traced one.
    float tolerancePixels = 1.5f;
    /// Outlines enclosing less than this many pixels are dropped as specks.
    float minAreaPixels = 4.f;
  };

  /// In pixel coordinates: x right, y down, on pixel corners.
  static std::vector<Path2D> TracePixels(const Image& rgba, const Options& options);
  static std::vector<Path2D> TracePixels(const Image& rgba) { return TracePixels(rgba, Options{}); }
  /// In world units about the pivot (normalised, origin bottom-left), y up.
  static std::vector<Path2D> Trace(const Image& rgba, float pixelsPerUnit, Vector2 pivot, const Options& options);
  static std::vector<Path2D> Trace(const Image& rgba, float pixelsPerUnit, Vector2 pivot) {
    return Trace(rgba, pixelsPerUnit, pivot, Options{});
  }
};

}  // namespace engine
