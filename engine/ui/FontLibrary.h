// TrueType fonts through SDL_ttf, opened once per file, pixel size and weight.
// The default font is the first .ttf in assets/Fonts, else DejaVu Sans Bold.
// With no font at all, text measures nothing and draws nothing (one log line).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine::ui {

class FontLibrary {
 public:
  struct Metrics {
    int ascent = 0;
    int descent = 0;  // below the baseline, positive
    int lineSkip = 0;
  };

  /// Empty when no font can be found.
  static const std::string& DefaultFontPath();
  /// `font` is a resource name "Fonts/Name" (file Name.ttf); empty: the default font.
  static Metrics GetMetrics(const std::string& font, int pixelSize, bool bold);
  /// Width and height in pixels of one line.
  static Vector2 Measure(const std::string& font, std::string_view text, int pixelSize, bool bold);
  /// Closes every open font (they open again when next used).
  static void CloseAll();
  /// White text on clear, RGBA; empty for empty text or no font.
  static Image Render(const std::string& font, std::string_view text, int pixelSize, bool bold);
};

}  // namespace engine::ui
