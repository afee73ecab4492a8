// Rich-text tags of labels, parsed into runs of one style:
//   <color=#RRGGBB> <color=#RRGGBBAA> ... </color>, <b> ... </b>, <size=N> ... </size>
// Tags nest. Anything that is not a well-formed tag (or closes nothing) is kept
// as text, so a stray '<' shows as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct TextRun {
  std::string text;
  Color color;
  float size = 0;
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize, bool baseBold = false);
/// "#RRGGBB" or "#RRGGBBAA" (the '#' optional).
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace engine::ui
