#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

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

namespace {

// Which of a picture's pixels (top row first) the screen shows: the screen's corners
// taken back through where the picture's corners land, mirrored as it is drawn.
RectInt ShownPixels(const RenderDevice& device, const CameraView& view, const Affine2D& m, const Sprite& sprite,
                    bool flipX) {
  const RectInt whole{0, 0, sprite.Width(), sprite.Height()};
  const Vector2 lo = sprite.LocalMin(), hi = sprite.LocalMax();
  const float mirror = flipX ? -1.f : 1.f;
  const auto onScreen = [&](float x, float y) {
    const Vector3 s = view.WorldToScreen(m.Apply(Vector3(x * mirror, y)));
    return Vector2{s.x, s.y};
  };
  const Vector2 origin = onScreen(lo.x, hi.y);
  const Vector2 across = (onScreen(hi.x, hi.y) - origin) * (1.f / static_cast<float>(whole.width));
  const Vector2 down = (onScreen(lo.x, lo.y) - origin) * (1.f / static_cast<float>(whole.height));
  const float det = across.x * down.y - across.y * down.x;
  if (!(std::abs(det) > 1e-12f)) return whole;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  const float sw = static_cast<float>(device.Width()), sh = static_cast<float>(device.Height());
  for (const Vector2 corner : {Vector2{0, 0}, Vector2{sw, 0}, Vector2{0, sh}, Vector2{sw, sh}}) {
    const Vector2 d = corner - origin;
    const float px = (d.x * down.y - d.y * down.x) / det, py = (across.x * d.y - across.y * d.x) / det;
    minX = std::min(minX, px);
    maxX = std::max(maxX, px);
    minY = std::min(minY, py);
    maxY = std::max(maxY, py);
  }
  const auto pixel = [](float v) { return static_cast<int>(std::clamp(v, -1e7f, 1e7f)); };
  const int x0 = pixel(std::floor(minX)), y0 = pixel(std::floor(minY));
  return {x0, y0, pixel(std::ceil(maxX)) - x0, pixel(std::ceil(maxY)) - y0};
}

}  // namespace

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
  if (w <= static_cast<float>(device.Width()) && h <= static_cast<float>(device.Height())) {
    DrawQuad(device, view, m, sprite->GetTexture(device, w, h), lo, hi, color, flipX);
    return;
  }
  // Larger than the screen (a background seen close up): it may be kept only in part.
  const float pw = static_cast<float>(sprite->Width()), ph = static_cast<float>(sprite->Height());
  const Sprite::TexturePart part = sprite->GetTexturePart(device, w, h, ShownPixels(device, view, m, *sprite, flipX));
  if (!part.texture) return;
  // The quad of just that part, in the object's space.
  const float x0 = lo.x + (hi.x - lo.x) * static_cast<float>(part.pixels.x) / pw;
  const float x1 = lo.x + (hi.x - lo.x) * static_cast<float>(part.pixels.x + part.pixels.width) / pw;
  const float yTop = hi.y - (hi.y - lo.y) * static_cast<float>(part.pixels.y) / ph;
  const float yBottom = hi.y - (hi.y - lo.y) * static_cast<float>(part.pixels.y + part.pixels.height) / ph;
  const bool isWhole = part.pixels.x == 0 && part.pixels.y == 0 && part.pixels.width == sprite->Width() &&
                       part.pixels.height == sprite->Height();
  DrawQuad(device, view, m, part.texture, isWhole ? lo : Vector2{x0, yBottom}, isWhole ? hi : Vector2{x1, yTop}, color,
           flipX);
}

}  // namespace engine
