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
  if (!sprite || sprite->Empty() || color.a <= 0) return;
  const Affine2D m = Owner()->WorldMatrix();
  if (material == SpriteMaterial::Outline) {
    DrawQuad(device, view, m, sprite->GetOutlineTexture(device), sprite->OutlineMin(), sprite->OutlineMax(),
             {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a}, flipX);
  }
  // The picture's size on screen: the lengths of its top and left edges there.
  const Vector2 lo = sprite->LocalMin(), hi = sprite->LocalMax();
  const Vector3 a = view.WorldToScreen(m.Apply(Vector3(lo.x, hi.y)));
  const Vector3 b = view.WorldToScreen(m.Apply(Vector3(hi.x, hi.y)));
  const Vector3 c = view.WorldToScreen(m.Apply(Vector3(lo.x, lo.y)));
  const float w = Vector2{b.x - a.x, b.y - a.y}.Length(), h = Vector2{c.x - a.x, c.y - a.y}.Length();
  // A part with a paint layer shows its colour as paint: the picture as drawn, and the
  // layer in the colour over it.
  const float paint = sprite->HasPaintLayer() ? Sprite::PaintStrength(color) : 0.f;
  if (const Sprite* layer = paint > 0 ? sprite->PaintLayer() : nullptr) {
    DrawQuad(device, view, m, sprite->GetTexture(device, w, h), lo, hi, {1, 1, 1, color.a}, flipX);
    DrawQuad(device, view, m, layer->GetTexture(device, w, h), lo, hi, {color.r, color.g, color.b, color.a * paint},
             flipX);
    return;
  }
  DrawQuad(device, view, m, sprite->GetTexture(device, w, h), lo, hi, color, flipX);
}

}  // namespace engine
