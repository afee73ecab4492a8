// The drawing device under the renderer and the UI: textures and tinted,
// textured triangles in screen pixels. Two backends share all drawing code: a
// window (accelerated SDL renderer) and headless (SDL's software renderer into
// an offscreen picture, identical pixels run after run).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

/// A picture on the device. Made by RenderDevice::CreateTexture.
class Texture {
 public:
  virtual ~Texture() = default;
  int width = 0;
  int height = 0;
  /// Every pixel fully covers what is under it (no alpha below 1), so an
  /// untinted draw may copy instead of blend.
  bool opaque = false;
};

struct Vertex {
  Vector2 position;  // screen pixels, origin top-left
  Color color;       // multiplied into the texture (the tint lives here)
  Vector2 uv;        // 0..1
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
};

class RenderDevice {
 public:
  RenderDevice();
  virtual ~RenderDevice() = default;

  /// The device of the running engine, or null before one is made.
  static RenderDevice* Current();

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual std::shared_ptr<Texture> CreateTexture(const Image& rgba) = 0;
  /// A `width` x `height` texture whose RGBA rows `fill` hands over band by band
  /// (through the sink it is given, top to bottom, every row once), so that a large
  /// picture is never whole in memory beside its texture; null when `fill` returns
  /// false or the bands are not the picture's rows.
  virtual std::shared_ptr<Texture> CreateTextureInBands(int width, int height,
                                                        const std::function<bool(const Image::RowBand&)>& fill);
  virtual void Clear(Color color) = 0;
  /// Triangles (three indices each); a null texture draws flat colour.
  virtual void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices) = 0;
  /// Only pixels inside the rectangle are drawn until cleared with nothing.
  virtual void SetClip(std::optional<RectInt> clip) = 0;
  /// The frame drawn so far, as 24-bit RGB.
  virtual Image Capture() = 0;
  virtual void Present() = 0;
  /// Different for every device made, so a texture kept across engines can tell
  /// that it belongs to a device that is gone.
  uint64_t Serial() const { return serial_; }

 protected:
  static void SetCurrent(RenderDevice* device);

 private:
  uint64_t serial_;
};

}  // namespace engine
