/*
 * Splits tagged text into runs of one style in a single pass. Plain characters gather in a pending
 * string, which has to be flushed before the style changes so they keep the style they were read
 * under. A stack holds the style from before each open tag, and a closing tag restores it. Text
 * that does not parse as a tag goes through as ordinary characters.
 */
#include "engine/ui/RichText.h"

#include <charconv>

#include "engine/core/Numbers.h"

namespace engine::ui {

// Writes `out` only on success, so a failed parse leaves the caller's colour alone. Six digits
// leave alpha at 255.
bool ParseHexColor(std::string_view s, Color& out) {
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  if (s.size() != 6 && s.size() != 8) return false;
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(s.data() + 2 * i, s.data() + 2 * i + 2, v, 16);
    // Both digits must be consumed: for "1G" the parse succeeds but stops after one character, and
    // the colour is rejected.
    if (ec != std::errc() || p != s.data() + 2 * i + 2) return false;
    bytes[i] = static_cast<uint8_t>(v);
  }
  out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

namespace {

enum class Tag { Color, Bold, Size };

struct Style {
  Color color;
  float size;
  bool bold;
};

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize, bool baseBold) {
  std::vector<TextRun> runs;
  std::vector<std::pair<Tag, Style>> stack;  // the style before each open tag
  Style style{baseColor, baseSize, baseBold};
  std::string pending;

  const auto flush = [&] {
    if (pending.empty()) return;
    // Joins neighbours of equal style, so "a<b></b>b" gives the single run "ab".
    if (!runs.empty() && runs.back().color == style.color && runs.back().size == style.size &&
        runs.back().bold == style.bold)
      runs.back().text += pending;
    else
      runs.push_back({pending, style.color, style.size, style.bold});
    pending.clear();
  };
  // Closes the nearest open tag of this kind and drops the ones opened inside it. In
  // "<b><size=20>x</b>y" the y is back at the base style, and a later "</size>" finds nothing to
  // close and stays as text.
  const auto close = [&](Tag tag) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (it->first == tag) {
        flush();
        style = it->second;
        // next(it).base() is the forward iterator to the matched entry itself, so it goes along
        // with those above it. The erase invalidates `it`, hence the style is read first and the
        // loop is left at once.
        stack.erase(std::next(it).base(), stack.end());
        return true;
      }
    return false;
  };

  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t end = text.find('>', i + 1);
      if (end != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, end - i - 1);
        bool handled = false;
        if (tag == "b") {
          flush();
          stack.push_back({Tag::Bold, style});
          style.bold = true;
          handled = true;
        } else if (tag == "/b") {
          handled = close(Tag::Bold);
        } else if (tag == "/color") {
          handled = close(Tag::Color);
        } else if (tag == "/size") {
          handled = close(Tag::Size);
        } else if (tag.starts_with("color=")) {
          Color c;
          if (ParseHexColor(Unquote(tag.substr(6)), c)) {
            flush();
            stack.push_back({Tag::Color, style});
            // Multiplying by the base alpha makes coloured parts fade together with the rest of
            // the label.
            style.color = {c.r, c.g, c.b, c.a * baseColor.a};
            handled = true;
          }
        } else if (tag.starts_with("size=")) {
          const std::string_view v = Unquote(tag.substr(5));
          // A failed parse becomes 0, which the range check rejects, leaving the tag visible as
          // text.
          const float n = ParseFloat(v).value_or(0);
          if (n > 0 && n < 1000) {
            flush();
            stack.push_back({Tag::Size, style});
            style.size = n;
            handled = true;
          }
        }
        if (handled) {
          i = end + 1;
          continue;
        }
      }
    }
    // Only one character is taken, even after a rejected tag, so a valid tag further in is still
    // found: "<<b>x" yields "<" and then a bold "x".
    pending += text[i];
    ++i;
  }
  // Tags left open simply last to the end of the text.
  flush();
  return runs;
}

}  // namespace engine::ui
