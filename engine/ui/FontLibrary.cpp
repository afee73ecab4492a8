/*
 * Opens fonts through SDL_ttf, caches them, and measures or rasterises single lines of text. Each
 * request goes through OpenFont, which starts the library once, turns the name into a path and
 * looks in the cache; when it returns null, callers give back empty results. The cache owns the
 * fonts, so a TTF_Font pointer must not be kept across CloseAll.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine::ui {
namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

using FontMap = std::map<std::tuple<std::string, int, bool>, TTF_Font*>;

FontMap& Fonts() {
  static FontMap fonts;
  return fonts;
}

bool Initialised() {
  // Runs once per process: a failed start is remembered and logged once, not tried again.
  static const bool ok = [] {
    // The map exists before the exit handler, so it is still there when the handler closes it.
    Fonts();
    if (TTF_WasInit() || TTF_Init() == 0) {
      std::atexit(FontLibrary::CloseAll);
      return true;
    }
    Log::Error(std::string("Text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() + ")");
    return false;
  }();
  return ok;
}

// A font named by content is a resource name like every other asset name: it
// never reaches the loader as a path of its own.
const std::string& FontFile(const std::string& name) {
  // Names that do not resolve are stored as empty strings, so they are not looked up again. Map
  // references stay valid as entries are added, which lets callers hold the result.
  static std::map<std::string, std::string> files;
  if (auto it = files.find(name); it != files.end()) return it->second;
  return files[name] = Resources::Resolve(name, ".ttf").value_or(std::string());
}

TTF_Font* OpenFont(const std::string& requested, int px, bool bold) {
  if (!Initialised()) return nullptr;
  const std::string& path = requested.empty() ? FontLibrary::DefaultFontPath() : FontFile(requested);
  if (path.empty()) return nullptr;
  // Clamped before the key is made, so sizes 600 and 900 share the entry for 512.
  px = std::clamp(px, 1, 512);
  FontMap& fonts = Fonts();
  const auto key = std::make_tuple(path, px, bold);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path.c_str(), px);
  if (!font) {
    // Each size and weight of a bad file fails separately, but its path is logged only once.
    static std::vector<std::string> reported;
    if (std::find(reported.begin(), reported.end(), path) == reported.end()) {
      reported.push_back(path);
      Log::Error("The font " + path + " cannot be opened: " + TTF_GetError());
    }
  } else {
    // Bold is a style set on the open font, so the flag belongs in the key; a shared font would
    // turn regular text bold too.
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  // A null is cached as well, so a font that failed is not tried again until CloseAll empties the
  // map.
  fonts[key] = font;
  return font;
}

}  // namespace

void FontLibrary::CloseAll() {
  for (auto& [key, font] : Fonts())
    if (font) TTF_CloseFont(font);
  Fonts().clear();
}

const std::string& FontLibrary::DefaultFontPath() {
  static const std::string path = [] {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(Resources::Root()) / "Fonts";
    std::vector<std::string> found;
    if (std::filesystem::is_directory(dir, ec))
      for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".ttf") found.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the choice of default repeatable.
    std::sort(found.begin(), found.end());
    if (!found.empty()) return found.front();
    if (std::filesystem::exists(kFallbackFont, ec)) return std::string(kFallbackFont);
    Log::Error("No font is found (assets/Fonts/*.ttf or DejaVu Sans): text will not be drawn");
    return std::string();
  }();
  return path;
}

FontLibrary::Metrics FontLibrary::GetMetrics(const std::string& font, int px, bool bold) {
  TTF_Font* f = OpenFont(font, px, bold);
  if (!f) return {};
  // SDL_ttf gives the descent as a negative number, so -5 becomes 5.
  return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

Vector2 FontLibrary::Measure(const std::string& font, std::string_view text, int px, bool bold) {
  TTF_Font* f = OpenFont(font, px, bold);
  // Empty text has no width but keeps the font's height, so a blank line still takes up space.
  if (!f || text.empty()) return {0, f ? static_cast<float>(TTF_FontHeight(f)) : 0.f};
  int w = 0, h = 0;
  // A string_view need not end in a zero byte, which the C call relies on, hence the copy.
  const std::string s(text);
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

Image FontLibrary::Render(const std::string& font, std::string_view text, int px, bool bold) {
  Image out;
  TTF_Font* f = OpenFont(font, px, bold);
  if (!f || text.empty()) return out;
  const std::string s(text);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return out;
  // RGBA32 fixes the bytes in memory as R, G, B, A on any byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.channels = 4;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because the surface's pitch may include padding: 3 pixels need 12 bytes, but
  // rows could be 16 apart.
  for (int y = 0; y < out.height; ++y)
    std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(out.width) * 4, out.pixels.data() + static_cast<size_t>(y) * out.width * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace engine::ui
