#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {

ZV_REGISTER_COMPONENT(engine::SpriteRenderer)

void SpriteRenderer::Reflect(Reflector& r) {
  // A dump shows the sprite in use; a template read sets the path to load.
  if (sprite && !sprite->path.empty()) spritePath_ = sprite->path;
  r.Field("sprite", spritePath_);
  r.Field("color", color);
  r.Field("sortingOrder", sortingOrder);
  r.Field("sortingLayer", sortingLayer);
  r.Enum("material", material, kMaterialNames);
  r.Field("flipX", flipX);
}

void SpriteRenderer::ResolveSprite() {
  if (spritePath_.empty() || (sprite && sprite->path == spritePath_)) return;
  sprite = Sprite::Load(spritePath_);
}

void SpriteRenderer::OnAfterLoad() { ResolveSprite(); }
void SpriteRenderer::Awake() {
  if (!sprite) ResolveSprite();
}

void SpriteRenderer::Draw(RenderDevice& device, const CameraView& view) {
  if (!sprite || sprite->image.Empty() || color.a <= 0) return;
  const Affine2D m = Owner()->WorldMatrix();
  if (material == SpriteMaterial::Outline) {
    DrawQuad(device, view, m, sprite->GetOutlineTexture(device), sprite->OutlineMin(), sprite->OutlineMax(),
             {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a}, flipX);
  }
  DrawQuad(device, view, m, sprite->GetTexture(device), sprite->LocalMin(), sprite->LocalMax(), color, flipX);
}

}  // namespace engine
