#include "engine/render/Image.h"

#include <png.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/render/PictureWorkers.h"

namespace engine {

namespace {

// Text, profiles and other chunks beside the pixels are small in any picture of ours.
constexpr uint32_t kMaxChunkBytes = 1u << 20;

// What a decode fills in, kept outside the decoding function's frame so that
// libpng's jump back on an error finds it as it was left.
struct PngDecoding {
  std::string_view bytes;
  size_t at = 0;
  size_t maxPixels = 0;
  // Once the last row is being read, the bytes libpng may still take: enough for
  // that row and the stream's end, not for data past the image (which libpng would
  // otherwise inflate to the end, however large).
  bool lastRow = false;
  size_t lastRowBudget = 0;
  // Set for a read in bands: `image` then holds only the band being filled.
  const Image::RowBand* onBand = nullptr;
  int bandRows = 0;
  Image::Origin origin = Image::Origin::Outside;
  Image image;
  std::string why;
};

void OnPngError(png_structp png, png_const_charp message) {
  static_cast<PngDecoding*>(png_get_error_ptr(png))->why = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* d = static_cast<PngDecoding*>(png_get_io_ptr(png));
  if (length > d->bytes.size() - d->at) png_error(png, "the file ends early");
  if (d->lastRow) {
    if (length > d->lastRowBudget) png_error(png, "more image data than the picture holds");
    d->lastRowBudget -= length;
  }
  std::memcpy(out, d->bytes.data() + d->at, length);
  d->at += length;
}

// The reading itself, apart from the frame that libpng jumps back to on an
// error, so that nothing it changes is left in that frame's registers.
[[gnu::noinline]] void ReadPngRows(png_structp png, png_infop info, PngDecoding& d) {
  png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
  // Text, profiles and unknown chunks: a few, each small, and none kept whole in memory.
  png_set_chunk_cache_max(png, 64);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_read_fn(png, &d, ReadFromBytes);
  // The game's own pictures were checked when they were made; working out the
  // stream's checksum again is a sixth of decoding them. Chunk checksums stay checked.
  if (d.origin == Image::Origin::Content) png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  const uint64_t declared = uint64_t{png_get_image_width(png, info)} * png_get_image_height(png, info);
  if (declared > d.maxPixels) png_error(png, "the picture is larger than one the game reads");
  const int type = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);  // adds opaque alpha only where there is none
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  d.image.width = static_cast<int>(png_get_image_width(png, info));
  d.image.height = static_cast<int>(png_get_image_height(png, info));
  d.image.channels = 4;
  if (png_get_rowbytes(png, info) != static_cast<size_t>(d.image.width) * 4) png_error(png, "unexpected row layout");
  const int height = d.image.height;
  // An interlaced picture fills every row on each pass, so it is read whole and
  // handed over as one band.
  const int bandRows = d.onBand && passes == 1 ? std::clamp(d.bandRows, 1, height) : height;
  d.image.pixels.resize(static_cast<size_t>(d.image.width) * bandRows * 4);
  // The last row of the last pass finishes the stream: from there on only as much
  // as that row can take in (deflate's worst case, the filter byte, a chunk boundary
  // or two) is handed over.
  const size_t rowBytes = static_cast<size_t>(d.image.width) * 8 + 1;
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < height; ++y) {
      if (pass + 1 == passes && y + 1 == height) {
        d.lastRow = true;
        d.lastRowBudget = rowBytes + rowBytes / 8 + (64u << 10);
      }
      png_read_row(png, d.image.At(0, y % bandRows), nullptr);
      if (d.onBand && pass + 1 == passes && (y % bandRows == bandRows - 1 || y + 1 == height)) {
        const int first = y - y % bandRows;
        d.image.height = y + 1 - first;
        (*d.onBand)(d.image, first);
        d.image.height = height;
      }
    }
}

// libpng sets aside a chunk's whole declared length before it reads the chunk (a
// length past its limit is only warned about), so every chunk header is looked at
// first: none may run past the end of the bytes, none but the pixels be large.
bool ChunksFit(std::string_view png, std::string& why) {
  static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  if (png.size() < 8 || png.substr(0, 8) != std::string_view(kSignature, 8)) {
    why = "not a PNG file";
    return false;
  }
  for (size_t at = 8;;) {
    if (png.size() - at < 12) {
      why = "the file ends before its last chunk";
      return false;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(png.data() + at);
    const size_t length = (size_t{b[0]} << 24) | (size_t{b[1]} << 16) | (size_t{b[2]} << 8) | b[3];
    const std::string_view type = png.substr(at + 4, 4);
    if (length > png.size() - at - 12) {
      why = "a chunk runs past the end of the file";
      return false;
    }
    if (type != "IDAT" && length > kMaxChunkBytes) {
      why = "a chunk is larger than any picture of ours holds";
      return false;
    }
    if (type == "IEND") break;
    at += 12 + length;
  }
  return true;
}

// Straight into RGBA rows of our own: no surface in between, no second copy.
bool DecodePng(PngDecoding& d) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    if (png) png_destroy_read_struct(&png, nullptr, nullptr);
    d.why = "out of memory";
    return false;
  }
  const bool read = setjmp(png_jmpbuf(png)) == 0;
  if (read) ReadPngRows(png, info, d);
  png_destroy_read_struct(&png, &info, nullptr);
  return read;
}

}  // namespace

namespace {

// A decode that says why it failed rather than logging it (the log is the main thread's).
std::optional<Image> DecodeBytes(std::string_view bytes, const std::string& name, size_t maxPixels,
                                 Image::Origin origin, std::string& failure) {
  PngDecoding d;
  d.bytes = bytes;
  d.maxPixels = maxPixels;
  d.origin = origin;
  if (!ChunksFit(bytes, d.why) || !DecodePng(d)) {
    failure = "The picture " + name + " cannot be read: " + d.why;
    return std::nullopt;
  }
  return std::move(d.image);
}

}  // namespace

std::optional<Image> Image::FromPng(std::string_view bytes, const std::string& name, size_t maxPixels,
                                    Origin origin) {
  std::string failure;
  auto image = DecodeBytes(bytes, name, maxPixels, origin, failure);
  if (!image) Log::Error(failure);
  return image;
}

std::optional<Image> Image::DecodePngFile(const std::string& path, std::string& failure, size_t maxBytes,
                                          size_t maxPixels, Origin origin) {
  std::string why;
  const auto bytes = FileAccess::ReadAllBytes(path, maxBytes, &why);
  if (!bytes) {
    failure = "The picture " + why;
    return std::nullopt;
  }
  return DecodeBytes(*bytes, path, maxPixels, origin, failure);
}

std::optional<Image> Image::LoadPng(const std::string& path, size_t maxBytes, size_t maxPixels, Origin origin) {
  std::string failure;
  auto image = DecodePngFile(path, failure, maxBytes, maxPixels, origin);
  if (!image) Log::Error(failure);
  return image;
}

namespace {

// ReadPngInBands saying why it failed rather than logging it.
bool ReadBands(const std::string& path, int rowsPerBand, const Image::RowBand& band, size_t maxBytes,
               size_t maxPixels, Image::Origin origin, std::string& failure) {
  std::string why;
  const auto bytes = FileAccess::ReadAllBytes(path, maxBytes, &why);
  if (!bytes) {
    failure = "The picture " + why;
    return false;
  }
  PngDecoding d;
  d.bytes = *bytes;
  d.maxPixels = maxPixels;
  d.onBand = &band;
  d.bandRows = rowsPerBand;
  d.origin = origin;
  if (!ChunksFit(d.bytes, d.why) || !DecodePng(d)) {
    failure = "The picture " + path + " cannot be read: " + d.why;
    return false;
  }
  return true;
}

}  // namespace

bool Image::ReadPngInBands(const std::string& path, int rowsPerBand, const RowBand& band, size_t maxBytes,
                           size_t maxPixels, Origin origin) {
  std::string failure;
  const bool read = ReadBands(path, rowsPerBand, band, maxBytes, maxPixels, origin, failure);
  if (!read) Log::Error(failure);
  return read;
}

/// What the worker reading ahead and the thread taking the bands share.
class Image::BandsAhead {
 public:
  ~BandsAhead() {
    // Never taken: the worker finishes without waiting for anyone.
    std::lock_guard lock(shared->mutex);
    shared->abandoned = true;
    shared->changed.notify_all();
  }
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<Image, int>> bands;
    bool done = false, read = false, abandoned = false;
    std::string failure;
    // Set when the taking thread reads the picture itself: bands go straight to it.
    const RowBand* direct = nullptr;
  };
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  std::shared_ptr<PictureJob> job;
};

std::shared_ptr<Image::BandsAhead> Image::ReadPngInBandsAhead(const std::string& path, int rowsPerBand,
                                                              size_t maxBytes, size_t maxPixels, Origin origin) {
  auto ahead = std::make_shared<BandsAhead>();
  ahead->job = PictureWorkers::Run([s = ahead->shared, path, rowsPerBand, maxBytes, maxPixels, origin] {
    const RowBand sink = [&s](const Image& rows, int firstRow) {
      if (s->direct) {
        (*s->direct)(rows, firstRow);
        return;
      }
      std::unique_lock lock(s->mutex);
      s->changed.wait(lock, [&s] { return s->bands.size() < kBandsAhead || s->abandoned; });
      if (s->abandoned) return;
      s->bands.emplace_back(rows, firstRow);
      s->changed.notify_all();
    };
    {
      std::lock_guard lock(s->mutex);
      if (s->abandoned) return;  // let go of before a worker came to it
    }
    std::string failure;
    const bool read = ReadBands(path, rowsPerBand, sink, maxBytes, maxPixels, origin, failure);
    std::lock_guard lock(s->mutex);
    s->done = true;
    s->read = read;
    s->failure = std::move(failure);
    s->changed.notify_all();
  });
  return ahead;
}

bool Image::TakeBands(BandsAhead& ahead, const RowBand& band) {
  BandsAhead::Shared& s = *ahead.shared;
  if (ahead.job->Claim()) {
    s.direct = &band;
    ahead.job->RunClaimed();
  } else {
    for (;;) {
      std::unique_lock lock(s.mutex);
      s.changed.wait(lock, [&s] { return !s.bands.empty() || s.done; });
      if (s.bands.empty()) break;
      auto [rows, firstRow] = std::move(s.bands.front());
      s.bands.pop_front();
      s.changed.notify_all();
      lock.unlock();
      band(rows, firstRow);
    }
    ahead.job->Finish();
  }
  if (!s.read) Log::Error(s.failure);
  return s.read;
}

std::optional<std::pair<int, int>> Image::PngSize(std::string_view png) {
  // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height (big-endian).
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (png.size() < 24) return std::nullopt;
  const auto* head = reinterpret_cast<const unsigned char*>(png.data());
  if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return std::nullopt;
  const auto be32 = [&](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
  return std::pair<int, int>{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<std::pair<int, int>> Image::ReadPngSize(const std::string& path) {
  char head[24];
  std::ifstream in(path, std::ios::binary);
  if (!in.read(head, sizeof head)) return std::nullopt;
  return PngSize(std::string_view(head, sizeof head));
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

namespace {

// One old row across: each new pixel the weighted sum of its taps, in premultiplied
// floats. `Taps` fixes their number (0: `taps` says it).
template <size_t Taps>
void Across(const uint8_t* line, const int* tapFirst, const float* weight, const float* alphaOf, int toWidth,
            float* into, size_t taps = Taps) {
  const size_t n = Taps ? Taps : taps;
#if defined(__SSE2__)
  // The four sums side by side, each lane doing what its own sum below does (the
  // alpha lane adds 1 x a, which is a): the very same floats, four at a time.
  const __m128i zero = _mm_setzero_si128();
  const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
  const __m128 one = _mm_set1_ps(1.f);
  for (int x = 0; x < toWidth; ++x, weight += n, into += 4) {
    __m128 acc = _mm_setzero_ps();
    const uint8_t* p = line + static_cast<ptrdiff_t>(tapFirst[x]) * 4;
    for (size_t k = 0; k < n; ++k, p += 4) {
      const float a = weight[k] * alphaOf[p[3]];
      int32_t pixel;
      std::memcpy(&pixel, p, 4);
      const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(pixel), zero), zero);
      const __m128 colour = _mm_or_ps(_mm_andnot_ps(alphaLane, _mm_cvtepi32_ps(wide)), _mm_and_ps(alphaLane, one));
      acc = _mm_add_ps(acc, _mm_mul_ps(colour, _mm_set1_ps(a)));
    }
    _mm_storeu_ps(into, acc);
  }
#else
  for (int x = 0; x < toWidth; ++x, weight += n, into += 4) {
    float acc[4] = {0, 0, 0, 0};
    const uint8_t* p = line + static_cast<ptrdiff_t>(tapFirst[x]) * 4;
    for (size_t k = 0; k < n; ++k, p += 4) {
      const float a = weight[k] * alphaOf[p[3]];
      acc[0] += p[0] * a;
      acc[1] += p[1] * a;
      acc[2] += p[2] * a;
      acc[3] += a;
    }
    std::copy(acc, acc + 4, into);
  }
#endif
}

}  // namespace

bool Image::ResizeInBands(int fromWidth, int fromHeight, int toWidth, int toHeight,
                          const std::function<bool(const RowBand&)>& source, const RowBand& sink, int rowsPerBand) {
  if (fromWidth <= 0 || fromHeight <= 0 || toWidth <= 0 || toHeight <= 0 || toWidth > fromWidth ||
      toHeight > fromHeight || rowsPerBand <= 0)
    return false;
  const std::vector<Span> xs = AreaSpans(fromWidth, toWidth), ys = AreaSpans(fromHeight, toHeight);
  // The spans across as flat taps, the same number for each new pixel (the missing ones
  // weigh nothing and add nothing to a sum): a row is resampled in one tight loop.
  size_t taps = 1;
  for (const Span& sx : xs) taps = std::max(taps, sx.weights.size());
  std::vector<int> tapFirst(static_cast<size_t>(toWidth));
  std::vector<float> tapWeight(static_cast<size_t>(toWidth) * taps, 0.f);
  for (int x = 0; x < toWidth; ++x) {
    const Span& sx = xs[static_cast<size_t>(x)];
    tapFirst[static_cast<size_t>(x)] = std::min(sx.first, fromWidth - static_cast<int>(taps));
    const int shift = sx.first - tapFirst[static_cast<size_t>(x)];
    for (size_t k = 0; k < sx.weights.size(); ++k)
      tapWeight[static_cast<size_t>(x) * taps + static_cast<size_t>(shift) + k] = sx.weights[k];
  }
  float alphaOf[256];
  for (int a = 0; a < 256; ++a) alphaOf[a] = static_cast<float>(a) / 255.f;
  // The sums of Resized, in its order: each old row across in premultiplied floats,
  // added into the new rows it falls in. Shrinking, an old row falls in at most two.
  std::vector<float> across(static_cast<size_t>(toWidth) * 4);
  std::vector<float> sums[2] = {std::vector<float>(across.size()), std::vector<float>(across.size())};
  Image band;
  band.width = toWidth;
  band.channels = 4;
  int next = 0, done = 0, bandFirst = 0;
  bool fits = true;
  const auto handOn = [&] {
    if (band.height == 0) return;
    band.pixels.resize(static_cast<size_t>(toWidth) * band.height * 4);
    sink(band, bandFirst);
    bandFirst += band.height;
    band.height = 0;
  };
  const bool read = source([&](const Image& rows, int firstRow) {
    fits = fits && rows.width == fromWidth && rows.channels == 4 && firstRow == next && rows.height > 0 &&
           rows.height <= fromHeight - firstRow;
    if (!fits) return;
    for (int r = 0; r < rows.height; ++r, ++next) {
      const uint8_t* line = rows.At(0, r);
      // The usual tap counts get a loop of their own, unrolled; the sums are the same.
      switch (taps) {
        case 2: Across<2>(line, tapFirst.data(), tapWeight.data(), alphaOf, toWidth, across.data()); break;
        case 3: Across<3>(line, tapFirst.data(), tapWeight.data(), alphaOf, toWidth, across.data()); break;
        default: Across<0>(line, tapFirst.data(), tapWeight.data(), alphaOf, toWidth, across.data(), taps); break;
      }
      for (int j = done; j < toHeight && ys[static_cast<size_t>(j)].first <= next; ++j) {
        const Span& sy = ys[static_cast<size_t>(j)];
        const size_t k = static_cast<size_t>(next - sy.first);
        if (k >= sy.weights.size()) continue;
        std::vector<float>& sum = sums[j % 2];
        const float wy = sy.weights[k];
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += across[i] * wy;
        if (k + 1 != sy.weights.size()) continue;
        // The new row is whole: into the band, and its sums are free for the row after next.
        band.pixels.resize(static_cast<size_t>(toWidth) * (band.height + 1) * 4);
        uint8_t* o = &band.pixels[static_cast<size_t>(toWidth) * band.height * 4];
        for (int x = 0; x < toWidth; ++x, o += 4) {
          const float* acc = &sum[static_cast<size_t>(x) * 4];
          if (acc[3] <= 0.f) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
          }
          const float unpremultiply = 1.f / acc[3];
#if defined(__SSE2__)
          // The four channels side by side, each as its own line below.
          __m128 v = _mm_mul_ps(_mm_loadu_ps(acc), _mm_set_ps(255.f, unpremultiply, unpremultiply, unpremultiply));
          v = _mm_add_ps(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.f)), _mm_set1_ps(0.5f));
          __m128i bytes = _mm_cvttps_epi32(v);
          bytes = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), bytes);
          const int32_t pixel = _mm_cvtsi128_si32(bytes);
          std::memcpy(o, &pixel, 4);
#else
          for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(std::clamp(acc[c] * unpremultiply, 0.f, 255.f) + 0.5f);
          o[3] = static_cast<uint8_t>(std::clamp(acc[3] * 255.f, 0.f, 255.f) + 0.5f);
#endif
        }
        std::fill(sum.begin(), sum.end(), 0.f);
        ++band.height;
        ++done;
        if (band.height == rowsPerBand) handOn();
      }
    }
  });
  handOn();
  return read && fits && next == fromHeight && done == toHeight;
}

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
  float alphaOf[256];
  for (int a = 0; a < 256; ++a) alphaOf[a] = channels == 4 ? static_cast<float>(a) / 255.f : 1.f;
  // Each old row is resampled across once, in premultiplied floats; new rows
  // sum those. Neighbouring new rows share at most one old row, kept here.
  std::vector<float> across(static_cast<size_t>(w) * 4), shared(across.size()), row(across.size());
  int sharedRow = -1;
  auto resampleAcross = [&](int oy, std::vector<float>& into) {
    const uint8_t* line = &pixels[static_cast<size_t>(oy) * width * channels];
    for (int x = 0; x < w; ++x) {
      const Span& sx = xs[static_cast<size_t>(x)];
      float acc[4] = {0, 0, 0, 0};
      const uint8_t* p = line + static_cast<ptrdiff_t>(sx.first) * channels;
      for (size_t k = 0; k < sx.weights.size(); ++k, p += channels) {
        const float a = sx.weights[k] * alphaOf[channels == 4 ? p[3] : 255];
        acc[0] += p[0] * a;
        acc[1] += p[1] * a;
        acc[2] += p[2] * a;
        acc[3] += a;
      }
      std::copy(acc, acc + 4, &into[static_cast<size_t>(x) * 4]);
    }
  };
  for (int y = 0; y < h; ++y) {
    const Span& sy = ys[static_cast<size_t>(y)];
    std::fill(row.begin(), row.end(), 0.f);
    for (size_t j = 0; j < sy.weights.size(); ++j) {
      const int oy = sy.first + static_cast<int>(j);
      // The last old row is kept for the next new row, the others are not.
      const bool last = j + 1 == sy.weights.size();
      std::vector<float>& source = oy == sharedRow || last ? shared : across;
      if (oy != sharedRow) {
        resampleAcross(oy, source);
        if (last) sharedRow = oy;
      }
      const float wy = sy.weights[j];
      for (size_t i = 0; i < row.size(); ++i) row[i] += source[i] * wy;
    }
    for (int x = 0; x < w; ++x) {
      const float* acc = &row[static_cast<size_t>(x) * 4];
      uint8_t* o = out.At(x, y);
      if (acc[3] <= 0.f) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      const float unpremultiply = 1.f / acc[3];
      for (int c = 0; c < 3; ++c)
        o[c] = static_cast<uint8_t>(std::clamp(acc[c] * unpremultiply, 0.f, 255.f) + 0.5f);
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

// What an encode needs, kept outside the frame libpng jumps back to on an error.
struct PngEncoding {
  const Image& image;
  std::vector<png_const_bytep> rows;
  std::vector<png_text> entries;
  std::vector<uint8_t> out;
};

// The writing itself, apart from the frame that libpng jumps back to.
[[gnu::noinline]] void WritePngRows(png_structp png, png_infop info, PngEncoding& e) {
  png_set_write_fn(png, &e.out, WriteToVector, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(e.image.width), static_cast<png_uint_32>(e.image.height), 8,
               e.image.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!e.entries.empty()) png_set_text(png, info, e.entries.data(), static_cast<int>(e.entries.size()));
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(e.rows.data()));
  png_write_end(png, nullptr);
}

bool EncodePngRows(PngEncoding& e) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    if (png) png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const bool written = setjmp(png_jmpbuf(png)) == 0;
  if (written) WritePngRows(png, info, e);
  png_destroy_write_struct(&png, &info);
  return written;
}

}  // namespace

std::optional<std::vector<uint8_t>> Image::EncodePng(
    const std::vector<std::pair<std::string, std::string>>& text) const {
  if (Empty() || (channels != 3 && channels != 4) ||
      pixels.size() < static_cast<size_t>(width) * height * channels) {
    Log::Error("A picture with no pixels (or the wrong number) cannot be written as PNG.");
    return std::nullopt;
  }
  PngEncoding e{*this, std::vector<png_const_bytep>(static_cast<size_t>(height)), std::vector<png_text>(text.size()), {}};
  for (size_t i = 0; i < text.size(); ++i) {
    e.entries[i].compression = PNG_TEXT_COMPRESSION_NONE;
    e.entries[i].key = const_cast<char*>(text[i].first.c_str());
    e.entries[i].text = const_cast<char*>(text[i].second.c_str());
    e.entries[i].text_length = text[i].second.size();
  }
  for (int y = 0; y < height; ++y) e.rows[static_cast<size_t>(y)] = At(0, y);
  if (!EncodePngRows(e)) {
    Log::Error("The picture could not be encoded as PNG.");
    return std::nullopt;
  }
  return std::move(e.out);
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
