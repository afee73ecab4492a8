// A picture or a flat (optionally rounded) rectangle in the UI. Types: simple,
// sliced (nine parts, the corners keep their size) and filled (a bar that grows
// from the left). A cut-out image draws only outside a hole (a rectangle or an
// ellipse around a target), the dark veil that points at one thing.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image final : public Graphic {
  ZV_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class CutOut { None, Rectangle, Ellipse };
  static constexpr std::array<std::string_view, 3> kTypeNames = {"Simple", "Sliced", "Filled"};
  static constexpr std::array<std::string_view, 3> kCutOutNames = {"None", "Rectangle", "Ellipse"};

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  /// Rounds the corners of a flat rectangle (canvas units).
  float cornerRadius = 0;
  /// Sliced: the border of the sprite in its pixels, drawn at one canvas unit per
  /// `slicePixelsPerUnit` pixels.
  float sliceBorder = 0;
  float slicePixelsPerUnit = 1;
  /// Filled: the fraction shown, from the left.
  float fillAmount = 1;

  CutOut cutOut = CutOut::None;
  /// The hole follows this element when set, else `cutOutScreenRect` (pixels).
  Ref<RectTransform> cutOutTarget;
  Rect cutOutScreenRect;
  /// Grows the hole on every side (canvas units).
  float cutOutPadding = 0;

  /// Loads the sprite at "Folder/Name" (logs and keeps none when missing).
  void SetSprite(std::string_view path);
  /// The hole in screen pixels.
  Rect CutOutHole() const;

  void Draw(UiPainter& painter) override;
  void Reflect(Reflector& r) override;
  void OnAfterLoad() override;

 private:
  void DrawCutOut(UiPainter& painter, const Rect& area, Color c) const;
  std::string spritePath_;
};

}  // namespace engine::ui
