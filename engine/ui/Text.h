// A label drawn with a TrueType font. The text is kept exactly as given; with
// richText on, <color=#RRGGBB(AA)>, <b> and <size=N> tags style parts of it.
// Rendered runs are kept as textures, so an unchanged label costs no rendering.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class Text final : public Graphic {
  ZV_COMPONENT(Text)
 public:
  std::string text;
  /// Canvas units.
  float fontSize = 28;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Breaks lines at spaces to fit the width.
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1;
  /// A font resource "Fonts/Name" (Name.ttf in the assets); empty for the default font.
  std::string font;

  /// One piece of one style on one line, in pixels at the canvas scale from the
  /// rect's top-left corner.
  struct Piece {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    Color color;
    float x = 0, y = 0, width = 0, height = 0;
    int line = 0;
  };
  struct Layout {
    std::vector<Piece> pieces;
    int lineCount = 0;
    float width = 0, height = 0;
  };

  /// The laid-out text for the current rect (cached until something changes).
  const Layout& GetLayout() const;
  /// The size the text needs on one line per paragraph, in canvas units.
  Vector2 PreferredSize() const;

  void Draw(UiPainter& painter) override;
  void Reflect(Reflector& r) override;

  /// Lays out runs in pixels; `maxWidth` <= 0 means no wrapping.
  static Layout LayoutRuns(const std::vector<TextRun>& runs, const std::string& font, float pixelsPerUnit,
                           float maxWidth, float lineSpacing);
  /// Drops every rendered texture (the device went away).
  static void ClearCache();
  /// Forgets textures unused for a while.
  static void TrimCache();

 private:
  struct LayoutKey {
    std::string text;
    float fontSize = 0, pixelsPerUnit = 0, maxWidth = 0, lineSpacing = 0, rectWidth = 0, rectHeight = 0;
    Color color;
    bool richText = false;
    int alignment = 0;
    std::string font;
    bool operator==(const LayoutKey&) const = default;
  };
  mutable LayoutKey cachedKey_;
  mutable Layout cachedLayout_;
  mutable bool cached_ = false;
};

}  // namespace engine::ui
