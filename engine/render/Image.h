// A picture in memory: 8-bit RGBA (or RGB for captures), top row first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
  /// Encodes as PNG (RGB or RGBA as the image holds).
  std::optional<std::vector<uint8_t>> EncodePng() const;
};

}  // namespace engine
