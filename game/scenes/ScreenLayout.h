// One layout rule for every screen of the game, from the screen's physical size:
// millimetres come from the density, and the tablet test of the screen adaptation
// (AspectRationDetector) picks the phone or the tablet arrangement, so the two agree.
// Children's targets are at least 12 mm on a phone and 15 mm on a tablet, with at
// least 2 mm between them; grown-up controls may be 9 mm; nothing a child needs lies
// in the bottom 5 mm or under the banner.
//
//   const ScreenLayout layout = ScreenLayout::ForCanvas(canvas);
//   IconButton("Save Button", rail, "IconSave", anchor, pos, layout.Units(layout.target));
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "game/scenery/AspectRationDetector.h"

namespace engine {
class Canvas;
class GameObject;
}

namespace game {

struct ScreenLayout {
  static constexpr float kPhoneTargetMm = 12.f;
  static constexpr float kTabletTargetMm = 15.f;
  static constexpr float kGrownUpTargetMm = 9.f;
  /// Kept a little over the 2 mm minimum, so rounding to pixels never eats it.
  static constexpr float kGapMm = 2.5f;
  static constexpr float kBottomKeepClearMm = 5.f;
  /// A density the screen cannot really have is replaced by this (and logged).
  static constexpr float kFallbackDpi = 160.f;

  DeviceType device = DeviceType::Phone;
  float dpi = kFallbackDpi;
  float widthMm = 0, heightMm = 0;
  /// The smallest target a child taps, in millimetres.
  float target = kPhoneTargetMm;
  float grownUp = kGrownUpTargetMm;
  float gap = kGapMm;
  /// Distance kept from the screen's edges.
  float margin = 3.f;
  /// Canvas units per millimetre on the canvas this layout was made for.
  float unitsPerMm = 1.f;
  /// Where cards go: whether the banner's strip is kept free at the bottom (no banner
  /// shows during the first play), and a strip at the top left to Tobrik's bubble.
  bool cardsClearTheBanner = true;
  float cardsKeepTopMm = 0;

  bool IsPhone() const { return device == DeviceType::Phone; }
  /// Taller than wide: cards and menus stack their rows instead of lining them up.
  bool IsUpright() const { return heightMm > widthMm; }
  float Units(float mm) const { return mm * unitsPerMm; }
  engine::Vector2 Units(engine::Vector2 mm) const { return {mm.x * unitsPerMm, mm.y * unitsPerMm}; }
  float PixelsPerMm() const { return dpi / 25.4f; }
  /// The screen's density as used for millimetres (a missing or absurd one falls back).
  static float UsableDpi();

  /// Where the banner ad sits, in millimetres from the screen's bottom-left corner.
  engine::Rect BannerMm() const;
  /// The lowest a child's control may reach at this horizontal span (mm from the left):
  /// above the banner where it lies over the banner, above the bottom strip elsewhere.
  float LowestMm(float leftMm, float rightMm) const;

  /// The scale for a card designed `size` canvas units large whose smallest control is
  /// `smallest` units: large enough to make that control `minMm`, but never so large
  /// that the card leaves its room (`CardRoomMm`; a card larger than it shrinks to fit).
  float CardScale(engine::Vector2 size, float smallest, float minMm) const;
  /// The vertical shift (canvas units) that centres a card in that room.
  float CardShift() const;
  /// The heights (mm from the bottom) between which cards stand: above the banner's
  /// strip (or the bottom margin) and below the top margin and Tobrik's strip.
  engine::Vector2 CardRoomMm() const;

  /// The layout of the current screen for elements under `canvas` (a root canvas);
  /// without one, for a canvas with the default reference resolution.
  static ScreenLayout ForCanvas(const engine::Canvas* canvas = nullptr);
  static ScreenLayout ForCanvas(const engine::GameObject* canvas);
};

}  // namespace game
