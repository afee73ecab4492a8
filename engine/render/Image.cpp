#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

std::optional<Image> Image::LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Error("The picture " + path + " cannot be read: " + IMG_GetError());
    return std::nullopt;
  }
  // Most pictures already come as RGBA: only the others are converted (a whole copy).
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  if (!rgba) {
    Log::Error("The picture " + path + " cannot be converted: " + SDL_GetError());
    return std::nullopt;
  }
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.channels = 4;
  image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y) * rgba->w * 4], src + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

std::optional<std::pair<int, int>> Image::ReadPngSize(const std::string& path) {
  // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height (big-endian).
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char head[24];
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return std::nullopt;
  const auto be32 = [&](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
  return std::pair<int, int>{static_cast<int>(w), static_cast<int>(h)};
}

namespace {

/// One axis of an area resample: for each new pixel, the old pixels it covers and how much.
struct Span {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Span> AreaSpans(int from, int to) {
  std::vector<Span> spans(static_cast<size_t>(to));
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double a = i * scale, b = (i + 1) * scale;
    Span& s = spans[static_cast<size_t>(i)];
    s.first = static_cast<int>(std::floor(a));
    const int last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
    double total = 0;
    for (int k = s.first; k <= last; ++k) {
      const double w = std::min<double>(b, k + 1) - std::max<double>(a, k);
      s.weights.push_back(static_cast<float>(w));
      total += w;
    }
    for (float& w : s.weights) w = static_cast<float>(w / total);
  }
  return spans;
}

}  // namespace

namespace {

/// A copy at half the size (rounded up): each pixel the alpha-weighted average of a
/// 2x2 block. Quick, and exact for the area filter, so large steps down start here.
Image Halved(const Image& src) {
  Image out;
  out.width = (src.width + 1) / 2;
  out.height = (src.height + 1) / 2;
  out.channels = 4;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
  const int c = src.channels;
  for (int y = 0; y < out.height; ++y) {
    const int y0 = 2 * y, y1 = std::min(2 * y + 1, src.height - 1);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = 2 * x, x1 = std::min(2 * x + 1, src.width - 1);
      const uint8_t* p[4] = {src.At(x0, y0), src.At(x1, y0), src.At(x0, y1), src.At(x1, y1)};
      uint32_t sum[3] = {0, 0, 0}, alpha = 0;
      for (const uint8_t* q : p) {
        const uint32_t a = c == 4 ? q[3] : 255;
        sum[0] += q[0] * a;
        sum[1] += q[1] * a;
        sum[2] += q[2] * a;
        alpha += a;
      }
      uint8_t* o = out.At(x, y);
      if (alpha == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>((sum[k] + alpha / 2) / alpha);
      o[3] = static_cast<uint8_t>((alpha + 2) / 4);
    }
  }
  return out;
}

}  // namespace

Image Image::Resized(int w, int h) const {
  Image out;
  if (Empty() || w <= 0 || h <= 0 || (channels != 4 && channels != 3)) return out;
  // Twice as large or more: halve first (exact for even sizes, and quick), then the finer filter.
  if (width >= 2 * w && height >= 2 * h) return Halved(*this).Resized(w, h);
  out.width = w;
  out.height = h;
  out.channels = 4;
  out.pixels.resize(static_cast<size_t>(w) * h * 4);
  const std::vector<Span> xs = AreaSpans(width, w), ys = AreaSpans(height, h);
  // Each new row sums its old rows, resampled across in premultiplied floats.
  std::vector<float> row(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h; ++y) {
    const Span& sy = ys[static_cast<size_t>(y)];
    std::fill(row.begin(), row.end(), 0.f);
    for (size_t j = 0; j < sy.weights.size(); ++j) {
      const int oy = sy.first + static_cast<int>(j);
      for (int x = 0; x < w; ++x) {
        const Span& sx = xs[static_cast<size_t>(x)];
        float acc[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < sx.weights.size(); ++k) {
          const uint8_t* p = At(sx.first + static_cast<int>(k), oy);
          const float a = channels == 4 ? p[3] / 255.f : 1.f;
          const float wk = sx.weights[k] * a;
          acc[0] += p[0] * wk;
          acc[1] += p[1] * wk;
          acc[2] += p[2] * wk;
          acc[3] += sx.weights[k] * a;
        }
        float* r = &row[static_cast<size_t>(x) * 4];
        for (int c = 0; c < 4; ++c) r[c] += acc[c] * sy.weights[j];
      }
    }
    for (int x = 0; x < w; ++x) {
      const float* acc = &row[static_cast<size_t>(x) * 4];
      uint8_t* o = out.At(x, y);
      if (acc[3] <= 0.f) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(std::clamp(acc[c] / acc[3], 0.f, 255.f) + 0.5f);
      o[3] = static_cast<uint8_t>(std::clamp(acc[3] * 255.f, 0.f, 255.f) + 0.5f);
    }
  }
  return out;
}

namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

}  // namespace

std::optional<std::vector<uint8_t>> Image::EncodePng(
    const std::vector<std::pair<std::string, std::string>>& text) const {
  if (Empty() || (channels != 3 && channels != 4) ||
      pixels.size() < static_cast<size_t>(width) * height * channels) {
    Log::Error("A picture with no pixels (or the wrong number) cannot be written as PNG.");
    return std::nullopt;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  std::vector<png_text> entries(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    entries[i].compression = PNG_TEXT_COMPRESSION_NONE;
    entries[i].key = const_cast<char*>(text[i].first.c_str());
    entries[i].text = const_cast<char*>(text[i].second.c_str());
    entries[i].text_length = text[i].second.size();
  }
  std::vector<png_const_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = At(0, y);
  // libpng reports errors by jumping back here; nothing above holds a resource
  // that the jump would leak except what png_destroy_write_struct frees.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    Log::Error("The picture could not be encoded as PNG.");
    return std::nullopt;
  }
  png_set_write_fn(png, &out, WriteToVector, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!entries.empty()) png_set_text(png, info, entries.data(), static_cast<int>(entries.size()));
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::optional<std::string> Image::PngText(std::string_view png, std::string_view keyword) {
  static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  if (png.size() < 8 || png.substr(0, 8) != std::string_view(kSignature, 8)) return std::nullopt;
  // Chunks: length (big-endian), type, data, CRC. Only the ones before the pixels are read.
  size_t at = 8;
  while (png.size() - at >= 12) {
    const auto* b = reinterpret_cast<const unsigned char*>(png.data() + at);
    const size_t length = (size_t{b[0]} << 24) | (size_t{b[1]} << 16) | (size_t{b[2]} << 8) | b[3];
    const std::string_view type = png.substr(at + 4, 4);
    if (type == "IDAT" || type == "IEND" || length > png.size() - at - 12) return std::nullopt;
    if (type == "tEXt") {
      const std::string_view data = png.substr(at + 8, length);
      const size_t zero = data.find('\0');
      if (zero != std::string_view::npos && data.substr(0, zero) == keyword) return std::string(data.substr(zero + 1));
    }
    at += 12 + length;
  }
  return std::nullopt;
}

}  // namespace engine
