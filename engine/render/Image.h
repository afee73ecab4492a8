// A picture in memory: 8-bit RGBA (or RGB for captures), top row first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;  // 4: RGBA, 3: RGB
  std::vector<uint8_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
  uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }

  /// Reads a PNG file into RGBA.
  static std::optional<Image> LoadPng(const std::string& path);
  /// The width and height a PNG file declares, read from its header alone.
  static std::optional<std::pair<int, int>> ReadPngSize(const std::string& path);
  /// An RGBA copy at `w` x `h`: each new pixel the average of the old ones it
  /// covers, weighted by alpha, so edges keep their colour (no dark fringe).
  Image Resized(int w, int h) const;
  /// Encodes as PNG (RGB or RGBA as the image holds), with optional text entries
  /// (keyword, Latin-1 text) written before the pixels.
  std::optional<std::vector<uint8_t>> EncodePng(const std::vector<std::pair<std::string, std::string>>& text = {}) const;
  /// The text of the first uncompressed text entry named `keyword` in a PNG's bytes,
  /// looked for before the pixels; nothing when there is none or the bytes are not a PNG.
  static std::optional<std::string> PngText(std::string_view png, std::string_view keyword);
};

}  // namespace engine
