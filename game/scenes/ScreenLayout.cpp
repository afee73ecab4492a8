/*
 * Turns the screen's pixels and density into millimetres, and millimetres into canvas units, so
 * controls keep their physical size across screens. ForCanvas fills the layout first; the other
 * calculations read its fields. CardScale and CardShift both work from CardRoomMm, so
 * cardsClearTheBanner and cardsKeepTopMm must be set before either is called, or a card is scaled
 * for one room and centred in another.
 */
#include "game/scenes/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/services/Ads.h"
#include "engine/ui/Canvas.h"

namespace game {

float ScreenLayout::UsableDpi() {
  const float dpi = engine::Screen::dpi;
  // NaN and infinity fail the first test; a reported 0 falls back to 160, and the static flag logs
  // that only once.
  if (std::isfinite(dpi) && dpi >= 50.f && dpi <= 1200.f) return dpi;
  static bool told = false;
  if (!told) {
    told = true;
    engine::Log::Info("ScreenLayout: the screen reports " + std::to_string(dpi) +
                      " dpi; sizes are laid out for 160 dpi");
  }
  return kFallbackDpi;
}

engine::Rect ScreenLayout::BannerMm() const {
  // The banner's size is in density-independent pixels: 160 of them make an inch.
  const engine::AdSize size = engine::AdSize::Banner();
  const float w = static_cast<float>(size.width) / 160.f * 25.4f;
  const float h = static_cast<float>(size.height) / 160.f * 25.4f;
  return {(widthMm - w) / 2, 0, w, h};
}

float ScreenLayout::LowestMm(float leftMm, float rightMm) const {
  const engine::Rect banner = BannerMm();
  const bool overBanner = rightMm > banner.x && leftMm < banner.XMax();
  return overBanner ? banner.YMax() + gap : kBottomKeepClearMm + 1.f;
}

engine::Vector2 ScreenLayout::CardRoomMm() const {
  const float bottom = cardsClearTheBanner ? BannerMm().YMax() + gap : margin;
  // The room stays at least 1 mm high even when the top strip would use it all up, so CardScale
  // never divides up a negative height.
  return {bottom, std::max(bottom + 1.f, heightMm - margin - cardsKeepTopMm)};
}

float ScreenLayout::CardScale(engine::Vector2 size, float smallest, float minMm) const {
  const engine::Vector2 room = CardRoomMm();
  const float roomWidth = Units(widthMm - 2 * margin);
  const float roomHeight = Units(room.y - room.x);
  const float fit = std::min(roomWidth / std::max(1.f, size.x), roomHeight / std::max(1.f, size.y));
  const float needed = std::max(1.f, Units(minMm) / std::max(1.f, smallest));
  // At 10 units per mm, a 12 mm target on a 72-unit control needs 120 / 72 = 1.67; a fit of 1.4
  // would win.
  return std::min(needed, fit);
}

float ScreenLayout::CardShift() const {
  const engine::Vector2 room = CardRoomMm();
  return Units((room.x + room.y) / 2 - heightMm / 2);
}

ScreenLayout ScreenLayout::ForCanvas(const engine::GameObject* canvas) {
  return ForCanvas(canvas ? canvas->GetComponent<engine::Canvas>() : nullptr);
}

ScreenLayout ScreenLayout::ForCanvas(const engine::Canvas* root) {
  ScreenLayout l;
  l.device = AspectRationDetector::GetDeviceType();
  l.dpi = UsableDpi();
  l.widthMm = static_cast<float>(engine::Screen::width) / l.PixelsPerMm();
  l.heightMm = static_cast<float>(engine::Screen::height) / l.PixelsPerMm();
  l.target = l.IsPhone() ? kPhoneTargetMm : kTabletTargetMm;
  l.margin = l.IsPhone() ? 2.5f : 4.f;
  const float pixelsPerUnit = root ? root->ScaleFactor() : engine::Canvas().ScaleFactor();
  // At 160 dpi a millimetre is 6.3 pixels; with 2 pixels to a unit that makes 3.15 units.
  l.unitsPerMm = l.PixelsPerMm() / pixelsPerUnit;
  return l;
}

}  // namespace game
