// The PNG reader takes files from outside (a slot's picture beside its file): what it
// is handed may claim any size, hold any chunks, and carry data past its pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Image.h"

using namespace engine;

namespace {

// Builds PNG files in memory, sound or forged, and hands them to the reader to see which it takes
// and what it logs on refusing. Pixel rows are compressed with zlib, and each part is wrapped as a
// chunk whose length and checksum are written high byte first, as PNG wants. One test runs a table
// of false claims; the other reads one damaged stream under two origins.
void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The length counts the data alone, while the checksum covers type and data. IHDR's 13 bytes of
// data thus make a chunk of 25.
std::string Chunk(const std::string& type, const std::string& data) {
  std::string out;
  Put32(out, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  out += body;
  Put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  return out;
}

/// A grey RGBA PNG of `width` x `height` whose compressed stream carries `extra`
/// zero bytes past its rows (as a forged file may), its stream checksum wrong if asked.
std::string Png(uint32_t width, uint32_t height, size_t extra = 0, bool wrongChecksum = false) {
  std::string header;
  Put32(header, width);
  Put32(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
  std::string raw;
  // Each row starts with a filter byte, 0 for none: at 16 pixels wide a row is 65 bytes.
  for (uint32_t y = 0; y < height; ++y) raw += '\0' + std::string(static_cast<size_t>(width) * 4, '\x80');
  z_stream z{};
  deflateInit(&z, Z_BEST_SPEED);
  std::string compressed;
  std::vector<unsigned char> out(1 << 16);
  const std::string zeros(1 << 20, '\0');
  const auto feed = [&](const std::string& in, int flush) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      // A full output buffer may mean that deflate has more to give, so the loop ends only when
      // room is left over.
      compressed.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  feed(raw, Z_NO_FLUSH);
  // Fed in pieces of at most 1 MB, so a huge `extra` is never held in memory whole.
  for (size_t left = extra; left > 0; left -= std::min(left, zeros.size()))
    feed(zeros.substr(0, std::min(left, zeros.size())), Z_NO_FLUSH);
  feed({}, Z_FINISH);
  deflateEnd(&z);
  // A zlib stream ends with its checksum, so changing the last byte leaves the pixels as they
  // were.
  if (wrongChecksum) compressed.back() = static_cast<char>(compressed.back() ^ 0x5a);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", compressed) + Chunk("IEND", "");
}

}  // namespace

TEST(PngReadTest, WhatAPictureClaimsAndCarriesIsBounded) {
  struct Case {
    const char* label;
    std::string png;
    size_t maxPixels;
    bool read;
    const char* said;
  };
  // The signature and IHDR take 8 + 25 = 33 bytes, which is where the text chunk goes in. Its
  // length bytes claim 0x2500001e, about 620 million, with 13 bytes of text behind them. The 40 x
  // 30 picture has 1200 pixels against a limit of 1160.
  const Case cases[] = {
      {"a small picture", Png(16, 8), Image::kMaxPngPixels, true, nullptr},
      {"larger than the reader takes", Png(4097, 4096), Image::kMaxPngPixels, false, "larger than"},
      {"larger than its caller takes", Png(40, 30), 40 * 29, false, "larger than"},
      {"a quarter of a gigabyte of zeros past its rows", Png(16, 8, size_t{256} << 20), Image::kMaxPngPixels, false,
       "more image data"},
      {"cut short", Png(16, 8).substr(0, 60), Image::kMaxPngPixels, false, "past the end"},
      {"a text chunk claiming 600 MB", Png(16, 8).insert(33, std::string("\x25\0\0\x1etEXtZorvanta slot", 21)),
       Image::kMaxPngPixels, false, "past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    const auto image = Image::FromPng(c.png, "test.png", c.maxPixels);
    EXPECT_EQ(image.has_value(), c.read);
    if (image) {
      EXPECT_EQ(image->At(3, 3)[0], 0x80);
    }
    if (c.said) {
      // A refusal is logged exactly once, with its own reason.
      EXPECT_EQ(log.Texts().size(), 1u);
      EXPECT_TRUE(log.Contains(c.said));
    }
  }
}

TEST(PngReadTest, TheStreamChecksumIsCheckedInPicturesFromOutsideNotInTheGamesOwn) {
  const std::string damaged = Png(8, 4, 0, true);
  EXPECT_FALSE(Image::FromPng(damaged, "a slot's picture"));
  // The same bytes are refused under the default origin and read under Content, with pixels equal
  // to those of the undamaged file.
  const auto content = Image::FromPng(damaged, "a picture of ours", Image::kMaxPngPixels, Image::Origin::Content);
  ASSERT_TRUE(content);
  const auto whole = Image::FromPng(Png(8, 4), "a slot's picture");
  ASSERT_TRUE(whole);
  EXPECT_EQ(content->pixels, whole->pixels);
}
