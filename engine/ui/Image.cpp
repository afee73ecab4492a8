/*
 * Draws a UI element as a flat rectangle, a sprite or a veil with a hole. Draw works in screen
 * pixels and picks the path in order: a cut-out wins over the sprite, and a missing sprite falls
 * back to a flat fill. Sizes given in canvas units are multiplied by the canvas scale first.
 * DrawCutOut takes its hole from CutOutHole, which follows the target if there is one.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine::ui {

void Image::SetSprite(std::string_view path) {
  spritePath_ = std::string(path);
  sprite = path.empty() ? nullptr : Sprite::Load(path);
}

void Image::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("sprite", spritePath_);
  r.Enum("type", type, kTypeNames);
  r.Field("preserveAspect", preserveAspect);
  r.Field("cornerRadius", cornerRadius);
  r.Field("sliceBorder", sliceBorder);
  r.Field("slicePixelsPerUnit", slicePixelsPerUnit);
  r.Field("fillAmount", fillAmount);
  r.Enum("cutOut", cutOut, kCutOutNames);
  r.Field("cutOutTarget", cutOutTarget);
  r.Field("cutOutPadding", cutOutPadding);
}

void Image::OnAfterLoad() {
  if (!spritePath_.empty() && !sprite) SetSprite(spritePath_);
}

Rect Image::CutOutHole() const {
  Rect hole = cutOutScreenRect;
  float pixelsPerUnit = 1;
  if (auto* target = cutOutTarget.Get()) {
    hole = target->ScreenRect();
    pixelsPerUnit = target->ScaleFactor();
  } else if (auto* own = GetRectTransform()) {
    pixelsPerUnit = own->ScaleFactor();
  }
  // Padding is in canvas units and the hole in pixels: 8 units at a scale factor of 2 move each
  // edge by 16 pixels, so the width grows by 32.
  const float pad = cutOutPadding * pixelsPerUnit;
  return {hole.x - pad, hole.y - pad, hole.width + 2 * pad, hole.height + 2 * pad};
}

void Image::Draw(UiPainter& painter) {
  RectTransform* rect = GetRectTransform();
  if (!rect) return;
  Rect r = rect->ScreenRect();
  if (r.Empty()) return;
  if (cutOut != CutOut::None) {
    DrawCutOut(painter, r, color);
    return;
  }
  RenderDevice* device = painter.Device();
  // Borders and corner radii follow the element's own zoom as well as the canvas scale; abs keeps
  // them positive when the element is mirrored.
  const float scale = rect->ScaleFactor() * std::abs(rect->GetFrame().scale.x);
  if (!sprite) {
    if (type == Type::Filled) r.width *= Clamp01(fillAmount);
    painter.FillRect(r, color, cornerRadius * scale);
    return;
  }
  // At least 1, since both are divisors below.
  const float iw = static_cast<float>(std::max(1, sprite->Width()));
  const float ih = static_cast<float>(std::max(1, sprite->Height()));
  if (!device) return;
  switch (type) {
    case Type::Simple: {
      if (preserveAspect) {
        // The smaller ratio fits the whole picture: a 50x50 sprite in 200x100 gets min(4, 2) = 2
        // and is drawn 100x100, centred.
        const float fit = std::min(r.width / iw, r.height / ih);
        const Vector2 c = r.Center();
        r = {c.x - iw * fit / 2, c.y - ih * fit / 2, iw * fit, ih * fit};
      }
      // A pressed button's brief zoom draws from the same texture.
      painter.DrawTexture(sprite->GetTexture(*device, r.width, r.height), r, {0, 0, 1, 1}, color);
      break;
    }
    case Type::Filled: {
      const float f = Clamp01(fillAmount);
      // The rectangle and the texture coordinates are cut by the same fraction, so the picture is
      // revealed rather than squeezed. The texture is requested for the full width, so the request
      // does not change as the bar fills.
      painter.DrawTexture(sprite->GetTexture(*device, r.width, r.height), {r.x, r.y, r.width * f, r.height}, {0, 0, f, 1}, color);
      break;
    }
    case Type::Sliced: {
      // The corners keep their drawn size, so the whole picture scales as they do.
      const Texture* texture = sprite->GetTexture(*device);
      const float ppu = slicePixelsPerUnit > 0 ? slicePixelsPerUnit : 1;
      // A border of 20 at 2 pixels per unit and scale 3 is drawn 30 pixels wide. The next line
      // caps it at half the rectangle so opposite corners cannot overlap.
      float b = sliceBorder / ppu * scale;
      b = std::min({b, r.width / 2, r.height / 2});
      // The border as a fraction of the sprite, capped at half so that the middle part never gets
      // a negative extent.
      const float ub = std::min(0.5f, sliceBorder / iw), vb = std::min(0.5f, sliceBorder / ih);
      const float xs[4] = {r.x, r.x + b, r.XMax() - b, r.XMax()};
      const float ys[4] = {r.y, r.y + b, r.YMax() - b, r.YMax()};
      const float us[4] = {0, ub, 1 - ub, 1};
      const float vs[4] = {0, vb, 1 - vb, 1};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
          painter.DrawTexture(texture, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                              {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
      break;
    }
  }
}

void Image::DrawCutOut(UiPainter& painter, const Rect& area, Color c) const {
  const Rect hole = CutOutHole();
  // An empty hole also takes this path for an ellipse: a zero-sized hole at the veil's corner
  // leaves the bottom band covering the whole veil.
  if (cutOut == CutOut::Rectangle || hole.Empty()) {
    // Four bands around the hole, each kept inside the veil.
    const Rect h = hole.Empty() ? Rect{area.x, area.y, 0, 0} : hole;
    // The top and bottom bands span the full width and the side bands only the hole's height, so a
    // translucent colour is not laid down twice. For a 100x100 veil with a 20x20 hole at (40, 30)
    // they are 100x30, 100x50, 40x20 and 40x20.
    const Rect bands[4] = {
        Rect::MinMax({area.x, area.y}, {area.XMax(), std::max(area.y, h.y)}),
        Rect::MinMax({area.x, std::min(area.YMax(), h.YMax())}, {area.XMax(), area.YMax()}),
        Rect::MinMax({area.x, std::max(area.y, h.y)}, {std::max(area.x, h.x), std::min(area.YMax(), h.YMax())}),
        Rect::MinMax({std::min(area.XMax(), h.XMax()), std::max(area.y, h.y)},
                     {area.XMax(), std::min(area.YMax(), h.YMax())})};
    for (const Rect& b : bands)
      if (b.width > 0 && b.height > 0) painter.FillRect(b, c);
    return;
  }
  // A ring between the ellipse and a copy of it grown past every corner of the
  // veil, clipped to the veil.
  constexpr int kSegments = 72;
  const Vector2 centre = hole.Center();
  const float rx = std::max(1.f, hole.width / 2), ry = std::max(1.f, hole.height / 2);
  float reach = 0;
  for (Vector2 corner : {area.Min(), area.Max(), Vector2{area.x, area.YMax()}, Vector2{area.XMax(), area.y}})
    reach = std::max(reach, (corner - centre).Length());
  // The outer outline is a polygon, whose edges dip inside its ellipse by the factor cos(pi /
  // kSegments). Dividing by that and by the smaller radius makes even its nearest edge pass the
  // farthest corner.
  const float grow = reach / (std::min(rx, ry) * std::cos(std::numbers::pi_v<float> / kSegments)) + 1.f;
  std::vector<Vertex> v;
  std::vector<int> idx;
  for (int i = 0; i < kSegments; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * i / kSegments;
    const Vector2 dir{rx * std::cos(a), ry * std::sin(a)};
    v.push_back({centre + dir, c, {0, 0}});
    v.push_back({centre + dir * grow, c, {0, 0}});
  }
  for (int i = 0; i < kSegments; ++i) {
    // Even vertices are on the hole's edge, odd ones on the outer outline. The modulo joins the
    // last segment to the first: for i = 71, a0 is 142 and b0 wraps to 0.
    const int a0 = 2 * i, a1 = a0 + 1, b0 = (2 * i + 2) % (2 * kSegments), b1 = b0 + 1;
    idx.insert(idx.end(), {a0, b0, b1, a0, b1, a1});
  }
  painter.PushClip(area);
  painter.DrawMesh(nullptr, std::move(v), idx);
  painter.PopClip();
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::Image)
