// Draws a sprite at its object's place, turned and scaled with it, tinted by a
// colour, optionally with the outline highlight behind it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteMaterial { Default, Outline };

class SpriteRenderer final : public Renderer {
  ZV_COMPONENT(SpriteRenderer)
 public:
  static constexpr std::array<std::string_view, 2> kMaterialNames{"Default", "Outline"};

  std::shared_ptr<Sprite> sprite;
  /// Multiplied into the picture (white leaves it as drawn); a sprite with a paint
  /// layer shows it as paint on its paintable surfaces instead.
  Color color = Color::White();
  SpriteMaterial material = SpriteMaterial::Default;
  /// The colour of the outline highlight.
  Color outlineColor{1.f, 0.97f, 0.6f, 1.f};
  bool flipX = false;

  /// The sprite's corners in the object's local space (empty when it has no sprite).
  Vector2 LocalMin() const { return sprite ? sprite->LocalMin() : Vector2{}; }
  Vector2 LocalMax() const { return sprite ? sprite->LocalMax() : Vector2{}; }

  void Reflect(Reflector& r) override;
  void OnAfterLoad() override;
  void Awake() override;
  void Draw(RenderDevice& device, const CameraView& view) override;

 private:
  void ResolveSprite();
  std::string spritePath_;
};

}  // namespace engine
