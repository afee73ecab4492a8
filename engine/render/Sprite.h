// A picture placed in the world: its pixels, how many pixels make one world
// unit, its pivot, and the outline shapes that colliders take from it.
//
// Sprites load by "Folder/Name" (Name.png plus an optional Name.sprite.json:
// {"pixelsPerUnit": 200, "pivot": [0.5, 0], "physicsShape": [[[x, y], ...], ...]})
// and are kept once loaded. The texture is made when the sprite is first drawn,
// so sprites load with no drawing device too.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace engine {

using Path2D = std::vector<Vector2>;

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.f;
  /// Width of the outline highlight in world units.
  static constexpr float kOutlineWorldWidth = 0.06f;

  /// Loads (once) the sprite at "Folder/Name"; null with a log line when missing.
  static std::shared_ptr<Sprite> Load(std::string_view path);
  /// A sprite made in code from RGBA pixels.
  static std::shared_ptr<Sprite> FromImage(std::string name, Image image,
                                           float pixelsPerUnit = kDefaultPixelsPerUnit, Vector2 pivot = {0.5f, 0.5f});
  static void ClearCache();

  /// Turns a sprite's alpha into shapes (set by the physics module).
  using ShapeTracer = std::function<std::vector<Path2D>(const Sprite&)>;
  static void SetShapeTracer(ShapeTracer tracer);

  /// The asset name (the part after the folder).
  std::string name;
  /// "Folder/Name" when loaded from assets.
  std::string path;
  Image image;
  float pixelsPerUnit = kDefaultPixelsPerUnit;
  /// Normalised, origin bottom-left, y up.
  Vector2 pivot{0.5f, 0.5f};

  /// Size in world units.
  Vector2 WorldSize() const;
  /// The corners of the picture in world units about the pivot: min (bottom-left), max (top-right).
  Vector2 LocalMin() const;
  Vector2 LocalMax() const;

  /// Outline paths in world units relative to the pivot, y up: the authored ones,
  /// or traced from the alpha the first time they are asked for.
  const std::vector<Path2D>& PhysicsShape() const;
  bool HasAuthoredShape() const { return authoredShape_; }
  void SetPhysicsShape(std::vector<Path2D> paths, bool authored = true);

  /// The texture on `device`, made on first use.
  const Texture* GetTexture(RenderDevice& device) const;
  /// A soft bright halo of the opaque edge, on `device`, made on first use.
  /// It covers OutlineMin()..OutlineMax().
  const Texture* GetOutlineTexture(RenderDevice& device) const;
  Vector2 OutlineMin() const;
  Vector2 OutlineMax() const;
  /// The outline halo as an RGBA picture (white, alpha is the halo).
  const Image& OutlineImage() const;

 private:
  int OutlinePadding() const;

  mutable std::vector<Path2D> shape_;
  mutable bool shapeKnown_ = false;
  bool authoredShape_ = false;
  mutable std::shared_ptr<Texture> texture_;
  mutable uint64_t textureDevice_ = 0;
  mutable Image outline_;
  mutable std::shared_ptr<Texture> outlineTexture_;
  mutable uint64_t outlineDevice_ = 0;
};

}  // namespace engine
