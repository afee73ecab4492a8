/*
 * Breaks styled runs into lines of positioned pieces and draws the pieces as textures. Draw takes
 * the pieces from GetLayout, which reuses its last result or calls LayoutRuns and then aligns the
 * lines in the box. TextureFor finds or renders the texture for a piece. Layouts are cached per
 * label, while textures sit in one cache shared by all labels and tied to one render device.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/Time.h"
#include "engine/ui/FontLibrary.h"

namespace engine::ui {
namespace {

// A null texture is kept too, so a piece that renders to an empty image is not rendered again at
// the next draw.
struct CachedTexture {
  std::shared_ptr<Texture> texture;
  int64_t lastUsed = 0;
};
using TextureKey = std::tuple<std::string, std::string, int, bool>;

struct TextureCache {
  RenderDevice* device = nullptr;
  std::map<TextureKey, CachedTexture> entries;
};

TextureCache& Cache() {
  static TextureCache cache;
  return cache;
}

const Texture* TextureFor(RenderDevice& device, const std::string& font, const Text::Piece& piece) {
  TextureCache& cache = Cache();
  // Textures belong to the device that made them. Devices are told apart by address alone, so
  // ClearCache has to run when one goes away.
  if (cache.device != &device) {
    cache.entries.clear();
    cache.device = &device;
  }
  // Colour is left out because it is applied at drawing, so labels that differ only in colour
  // share a texture.
  const TextureKey key{piece.text, font, piece.pixelSize, piece.bold};
  auto it = cache.entries.find(key);
  if (it == cache.entries.end()) {
    const Image image = FontLibrary::Render(font, piece.text, piece.pixelSize, piece.bold);
    CachedTexture entry;
    if (!image.Empty()) entry.texture = device.CreateTexture(image);
    it = cache.entries.emplace(key, std::move(entry)).first;
  }
  it->second.lastUsed = Time::frameCount;
  return it->second.texture.get();
}

struct Line {
  std::vector<Text::Piece> pieces;
  float width = 0;
  int ascent = 0;
  float height = 0;
};

}  // namespace

void Text::ClearCache() {
  Cache().entries.clear();
  Cache().device = nullptr;
}

// Age is counted in frames: 300 is five seconds at 60 frames a second. TextureFor renews lastUsed
// at each use, so pieces still being drawn stay.
void Text::TrimCache() {
  // Textures unused for five seconds go; a label shown again is rendered again.
  std::erase_if(Cache().entries, [](const auto& e) { return Time::frameCount - e.second.lastUsed > 300; });
}

void Text::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("text", text);
  r.Field("fontSize", fontSize);
  r.Enum("alignment", alignment, kTextAnchorNames);
  r.Field("wrap", wrap);
  r.Field("richText", richText);
  r.Field("lineSpacing", lineSpacing);
  r.Field("font", font);
}

Text::Layout Text::LayoutRuns(const std::vector<TextRun>& runs, const std::string& font, float pixelsPerUnit,
                              float maxWidth, float lineSpacing) {
  std::vector<Line> lines(1);
  const auto pixelSizeOf = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit))); };
  const int basePx = runs.empty() ? pixelSizeOf(16) : pixelSizeOf(runs.front().size);
  // Joins text to the previous piece when the style matches, so a line in one style needs one
  // texture and not one per word.
  const auto addToLine = [&](Line& line, const TextRun& run, int px, const std::string& piece) {
    if (!line.pieces.empty() && line.pieces.back().pixelSize == px && line.pieces.back().bold == run.bold &&
        line.pieces.back().color == run.color)
      line.pieces.back().text += piece;
    else
      line.pieces.push_back({piece, px, run.bold, run.color, 0, 0, 0, 0, 0});
  };
  float x = 0;
  for (const TextRun& run : runs) {
    const int px = pixelSizeOf(run.size);
    size_t start = 0;
    while (start <= run.text.size()) {
      size_t nl = run.text.find('\n', start);
      const std::string_view paragraph =
          std::string_view(run.text).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      // Words keep the spaces after them.
      size_t w = 0;
      while (w < paragraph.size()) {
        size_t wordEnd = paragraph.find(' ', w);
        wordEnd = wordEnd == std::string_view::npos ? paragraph.size() : wordEnd;
        size_t spaceEnd = paragraph.find_first_not_of(' ', wordEnd);
        spaceEnd = spaceEnd == std::string_view::npos ? paragraph.size() : spaceEnd;
        const std::string word(paragraph.substr(w, wordEnd - w));
        const std::string token(paragraph.substr(w, spaceEnd - w));
        const float wordWidth = FontLibrary::Measure(font, word, px, run.bold).x;
        // The word is tested without its trailing spaces: at x 60 with maxWidth 100, a word 40
        // wide still fits even if its space passes the edge. Half a pixel absorbs rounding.
        // Requiring x > 0 keeps a word wider than the line from leaving an empty line before it.
        if (maxWidth > 0 && x > 0 && x + wordWidth > maxWidth + 0.5f) {
          lines.emplace_back();
          x = 0;
        }
        addToLine(lines.back(), run, px, token);
        x += FontLibrary::Measure(font, token, px, run.bold).x;
        w = spaceEnd;
      }
      if (nl == std::string::npos) break;
      // The next line is opened at once, so a text that ends in a newline keeps an empty last
      // line.
      lines.emplace_back();
      x = 0;
      start = nl + 1;
    }
  }

  Layout out;
  float y = 0;
  for (Line& line : lines) {
    // Trailing spaces take no room at the end of a line.
    if (!line.pieces.empty()) {
      std::string& last = line.pieces.back().text;
      while (!last.empty() && last.back() == ' ') last.pop_back();
    }
    int descent = 0;
    float skip = 0;
    // A blank line has no piece to measure, so it takes its height from the first run's size.
    if (line.pieces.empty()) {
      const auto m = FontLibrary::GetMetrics(font, basePx, false);
      line.ascent = m.ascent;
      skip = static_cast<float>(m.lineSkip);
    }
    float lx = 0;
    for (Piece& p : line.pieces) {
      const Vector2 size = FontLibrary::Measure(font, p.text, p.pixelSize, p.bold);
      const auto m = FontLibrary::GetMetrics(font, p.pixelSize, p.bold);
      p.x = lx;
      p.width = size.x;
      p.height = size.y;
      lx += size.x;
      line.ascent = std::max(line.ascent, m.ascent);
      descent = std::max(descent, m.descent);
      skip = std::max(skip, static_cast<float>(m.lineSkip));
    }
    line.width = lx;
    line.height = std::max(skip, static_cast<float>(line.ascent + descent));
    // This needs a second pass, since the tallest ascent is known only now. Pieces share a
    // baseline: with ascents 30 and 20, the smaller one sits 10 pixels lower.
    for (Piece& p : line.pieces) {
      const auto m = FontLibrary::GetMetrics(font, p.pixelSize, p.bold);
      p.y = y + static_cast<float>(line.ascent - m.ascent);
    }
    out.width = std::max(out.width, line.width);
    const bool lastLine = &line == &lines.back();
    // Spacing applies between lines and not below the last: two lines of 40 at spacing 1.5 are 60
    // + 40 = 100 high.
    y += lastLine ? line.height : line.height * lineSpacing;
  }
  out.height = y;
  out.lineCount = static_cast<int>(lines.size());
  for (size_t l = 0; l < lines.size(); ++l)
    for (Piece& p : lines[l].pieces) {
      p.line = static_cast<int>(l);
      out.pieces.push_back(std::move(p));
    }
  return out;
}

const Text::Layout& Text::GetLayout() const {
  const RectTransform* rect = GetRectTransform();
  const float ppu = rect ? rect->ScaleFactor() : 1.f;
  const Vector2 size = rect ? rect->Size() : Vector2{};
  // Holds what the layout depends on; a new input must be added here, or the label would keep a
  // stale layout. A maxWidth of 0 turns wrapping off.
  LayoutKey key{text, fontSize, ppu, wrap ? size.x * ppu : 0.f, lineSpacing, size.x, size.y, color, richText,
                static_cast<int>(alignment), font};
  if (cached_ && key == cachedKey_) return cachedLayout_;
  std::vector<TextRun> runs = richText ? ParseRichText(text, color, fontSize) : std::vector<TextRun>{{text, color, fontSize, false}};
  Layout layout = LayoutRuns(runs, font, ppu, key.maxWidth, lineSpacing);

  const Vector2 align = AnchorFractions(alignment);
  const float boxW = size.x * ppu, boxH = size.y * ppu;
  // Negative when centred or bottom text is taller than the box: 140 centred in 100 starts at -20
  // and overflows evenly.
  const float top = (boxH - layout.height) * align.y;
  // Pieces come in line order, so each line is one unbroken stretch from i up to j. It shifts as a
  // whole by its share of the free width: 40 for a centred line of 120 in a box of 200.
  size_t i = 0;
  while (i < layout.pieces.size()) {
    size_t j = i;
    float lineRight = 0;
    do {
      lineRight = layout.pieces[j].x + layout.pieces[j].width;
      ++j;
    } while (j < layout.pieces.size() && layout.pieces[j].line == layout.pieces[i].line);
    const float shift = (boxW - lineRight) * align.x;
    for (size_t k = i; k < j; ++k) {
      layout.pieces[k].x += shift;
      layout.pieces[k].y += top;
    }
    i = j;
  }
  cachedKey_ = std::move(key);
  cachedLayout_ = std::move(layout);
  cached_ = true;
  return cachedLayout_;
}

// Lays the text out afresh on each call, without the cache, and divides by the scale to return to
// canvas units.
Vector2 Text::PreferredSize() const {
  const RectTransform* rect = GetRectTransform();
  const float ppu = rect ? rect->ScaleFactor() : 1.f;
  std::vector<TextRun> runs = richText ? ParseRichText(text, color, fontSize) : std::vector<TextRun>{{text, color, fontSize, false}};
  const Layout layout = LayoutRuns(runs, font, ppu, 0, lineSpacing);
  return {layout.width / ppu, layout.height / ppu};
}

void Text::Draw(UiPainter& painter) {
  RectTransform* rect = GetRectTransform();
  RenderDevice* device = painter.Device();
  if (!rect || !device || text.empty()) return;
  const Rect r = rect->ScreenRect();
  const Layout& layout = GetLayout();
  const float ppu = rect->ScaleFactor();
  const Vector2 size = rect->Size();
  // The object's own scale (punches, shakes) stretches the rendered runs.
  const float kx = size.x > 0 ? r.width / (size.x * ppu) : 1.f;
  // A rect 50 units high at scale 2 is laid out as 100 pixels; shown 110 high, its pieces are
  // stretched by 1.1.
  const float ky = size.y > 0 ? r.height / (size.y * ppu) : 1.f;
  for (const Piece& p : layout.pieces) {
    if (p.text.empty()) continue;
    const Texture* texture = TextureFor(*device, font, p);
    if (!texture) continue;
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    painter.DrawTexture(texture, {r.x + p.x * kx, r.y + p.y * ky, w * kx, h * ky}, {0, 0, 1, 1}, p.color);
  }
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::Text)
