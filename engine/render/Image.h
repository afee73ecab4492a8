// A picture in memory: 8-bit RGBA (or RGB for captures), top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

  /// The longest side a PNG may declare, and the limits a read has unless told others:
  /// a file larger than kMaxPngBytes is not read, a picture of more than kMaxPngPixels
  /// is not decoded.
  static constexpr uint32_t kMaxSide = 16384;
  static constexpr size_t kMaxPngBytes = 64u << 20;
  static constexpr size_t kMaxPngPixels = size_t{4096} * 4096;
  /// Who made a PNG: the game's content (its compressed stream's checksum is not
  /// worked out again) or anyone else (saved pictures, files from outside: checked).
  enum class Origin { Content, Outside };
  /// Reads a PNG file into RGBA. Nothing (and one log line) when it cannot be read
  /// or is beyond the limits; chunks are capped in number and size, and data past
  /// the image's rows is not inflated.
  static std::optional<Image> LoadPng(const std::string& path, size_t maxBytes = kMaxPngBytes,
                                      size_t maxPixels = kMaxPngPixels, Origin origin = Origin::Outside);
  /// LoadPng without the log line: on failure, `failure` holds what LoadPng would log.
  /// Safe on any thread (the picture workers decode with it).
  static std::optional<Image> DecodePngFile(const std::string& path, std::string& failure, size_t maxBytes,
                                            size_t maxPixels, Origin origin);
  /// The same for a PNG already in memory; `name` is what the log line calls it.
  static std::optional<Image> FromPng(std::string_view png, const std::string& name,
                                      size_t maxPixels = kMaxPngPixels, Origin origin = Origin::Outside);
  /// Takes a band of a picture's rows: `rows` holds only them (its height is theirs),
  /// the first of them being row `firstRow` of the picture.
  using RowBand = std::function<void(const Image& rows, int firstRow)>;
  /// Reads a PNG file as LoadPng does, but hands its rows over top to bottom in bands
  /// of `rowsPerBand`, so the whole picture is never in memory (an interlaced one is
  /// handed over whole). False (and one log line) when it cannot be read; bands
  /// already handed over are then not the whole picture.
  static bool ReadPngInBands(const std::string& path, int rowsPerBand, const RowBand& band,
                             size_t maxBytes = kMaxPngBytes, size_t maxPixels = kMaxPngPixels,
                             Origin origin = Origin::Outside);
  /// A PNG's rows read in bands on a picture worker, a few bands ahead of the thread
  /// that takes them (the background's rows decode while the last ones are resampled).
  class BandsAhead;
  /// Starts reading `path` as ReadPngInBands would.
  static std::shared_ptr<BandsAhead> ReadPngInBandsAhead(const std::string& path, int rowsPerBand,
                                                         size_t maxBytes = kMaxPngBytes,
                                                         size_t maxPixels = kMaxPngPixels,
                                                         Origin origin = Origin::Outside);
  /// Hands the bands over to `band` on this thread, as ReadPngInBands does (reading
  /// them here when no worker has begun); false, with one log line, when the picture
  /// cannot be read.
  static bool TakeBands(BandsAhead& ahead, const RowBand& band);
  /// Bands a worker reads before the thread taking them catches up.
  static constexpr size_t kBandsAhead = 3;
  /// The width and height a PNG file declares, read from its header alone.
  static std::optional<std::pair<int, int>> ReadPngSize(const std::string& path);
  /// The same for a PNG's bytes.
  static std::optional<std::pair<int, int>> PngSize(std::string_view png);
  /// An RGBA copy at `w` x `h`: each new pixel the average of the old ones it
  /// covers, weighted by alpha, so edges keep their colour (no dark fringe).
  Image Resized(int w, int h) const;
  /// Resizes to `toWidth` x `toHeight` (no larger than the picture) by Resized's average
  /// (the very same pixels when shrinking less than twice, where it does not halve first), while
  /// the picture's RGBA rows come in bands (`source` hands them to the sink it is given,
  /// top to bottom, every row once) and the new rows go on to `sink` in bands as they are
  /// done, so neither picture is ever whole in memory. False when the sizes cannot be, or
  /// the rows that came were not the picture's.
  static bool ResizeInBands(int fromWidth, int fromHeight, int toWidth, int toHeight,
                            const std::function<bool(const RowBand&)>& source, const RowBand& sink,
                            int rowsPerBand = 64);
  /// Encodes as PNG (RGB or RGBA as the image holds), with optional text entries
  /// (keyword, Latin-1 text) written before the pixels.
  std::optional<std::vector<uint8_t>> EncodePng(const std::vector<std::pair<std::string, std::string>>& text = {}) const;
  /// The text of the first uncompressed text entry named `keyword` in a PNG's bytes,
  /// looked for before the pixels; nothing when there is none or the bytes are not a PNG.
  static std::optional<std::string> PngText(std::string_view png, std::string_view keyword);
};

}  // namespace engine
