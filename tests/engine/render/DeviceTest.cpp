// The offscreen device's own ways of drawing fast: flat shapes filled as rows,
// pictures within a pixel of their size put on whole pixels, a still
// full-screen background resampled once, and the clear left to the first drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/RenderFixture.h"
#include "engine/render/SdlRenderDevice.h"

using namespace engine;
using render_test::Rgb;

namespace {

constexpr int kW = 64, kH = 48;

// SDL's own triangle filler (left the shapes we do not fill as rows) rounds one
// step differently.
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1; }

Rgb At(const Image& shot, int x, int y) {
  const uint8_t* p = shot.At(x, y);
  return {p[0], p[1], p[2]};
}

Image Picture(int w, int h, bool opaque) { return render_test::GradientPicture(w, h, opaque); }

void Quad(RenderDevice& device, const Texture* texture, float x0, float y0, float x1, float y1,
          Color color = Color::White()) {
  const Vertex v[4] = {{{x0, y0}, color, {0, 0}}, {{x1, y0}, color, {1, 0}}, {{x1, y1}, color, {1, 1}},
                       {{x0, y1}, color, {0, 1}}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  device.DrawGeometry(texture, v, kIndices);
}

// A disc as a fan from its centre.
void Disc(RenderDevice& device, Vector2 centre, float radius, Color color) {
  std::vector<Vertex> v{{centre, color, {}}};
  std::vector<int> idx;
  constexpr int kSegments = 32;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSegments;
    v.push_back({centre + Vector2{std::cos(a), std::sin(a)} * radius, color, {}});
    if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
  }
  device.DrawGeometry(nullptr, v, idx);
}

TEST(HeadlessDeviceTest, FlatShapesBlendOnceWithSdlsArithmeticAndNoSeams) {
  auto device = SdlRenderDevice::CreateHeadless(kW, kH);
  ASSERT_TRUE(device);
  device->Clear({200 / 255.f, 100 / 255.f, 50 / 255.f, 1});
  // Half-covering red: SDL scales the colour and what is under it by alpha, rounding down.
  const Color red{1, 0, 0, 128 / 255.f};
  Quad(*device, nullptr, 4.3f, 4.6f, 30.2f, 20.5f, red);  // two triangles sharing a diagonal
  Disc(*device, {46, 30}, 10, red);
  // Two apart in one drawing: not one run per row, still both drawn.
  const Vertex apart[6] = {{{2, 30}, red, {}},  {{12, 30}, red, {}}, {{2, 44}, red, {}},
                           {{20, 30}, red, {}}, {{30, 30}, red, {}}, {{30, 44}, red, {}}};
  const int apartIdx[6] = {0, 1, 2, 3, 4, 5};
  device->DrawGeometry(nullptr, apart, apartIdx);
  const Image shot = device->Capture();
  const Rgb blended{255 * 128 / 255 + 200 * 127 / 255, 100 * 127 / 255, 50 * 127 / 255};
  const Rgb ground{200, 100, 50};
  int covered = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < 34; ++x) {
      const Rgb c = At(shot, x, y);
      ASSERT_TRUE(Near(c, blended) || c == ground) << x << "," << y;  // nothing blended twice
      if (y < 26) covered += c == blended;
    }
  // Pixel centres inside 4.3..30.2 x 4.6..20.5: columns 4..29, rows 5..19.
  EXPECT_EQ(covered, 26 * 15);
  EXPECT_EQ(At(shot, 4, 5), blended);
  EXPECT_EQ(At(shot, 3, 5), ground);
  EXPECT_EQ(At(shot, 4, 4), ground);
  EXPECT_EQ(At(shot, 29, 19), blended);
  EXPECT_EQ(At(shot, 30, 20), ground);
  EXPECT_TRUE(Near(At(shot, 4, 35), blended));
  EXPECT_TRUE(Near(At(shot, 28, 40), blended));
  EXPECT_EQ(At(shot, 16, 35), ground);
  int disc = 0;
  for (int y = 18; y < 42; ++y)
    for (int x = 34; x < kW; ++x) disc += At(shot, x, y) == blended;
  EXPECT_NEAR(disc, 3.14159 * 100, 12);
  EXPECT_EQ(At(shot, 46, 30), blended);
  EXPECT_EQ(At(shot, 46, 19), ground);
}

TEST(HeadlessDeviceTest, FlatShapesKeepInsideTheClip) {
  auto device = SdlRenderDevice::CreateHeadless(kW, kH);
  ASSERT_TRUE(device);
  device->Clear({0, 0, 0, 1});
  for (float alpha : {0.5f, 1.f}) {
    device->SetClip(RectInt{10, 10, 20, 20});
    Quad(*device, nullptr, -5, -5, 80, 80, {0, alpha, 0, alpha});
  }
  device->SetClip(std::nullopt);
  const Image shot = device->Capture();
  EXPECT_EQ(At(shot, 10, 10).g, 255);
  EXPECT_EQ(At(shot, 29, 29).g, 255);
  EXPECT_EQ(At(shot, 9, 15), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(shot, 30, 15), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(shot, 15, 30), (Rgb{0, 0, 0}));
}

TEST(HeadlessDeviceTest, APictureWithinAPixelOfItsSizeLandsPixelForPixel) {
  auto device = SdlRenderDevice::CreateHeadless(kW, kH);
  ASSERT_TRUE(device);
  const Image picture = Picture(8, 6, true);
  auto texture = device->CreateTexture(picture);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->opaque);
  EXPECT_FALSE(device->CreateTexture(Picture(8, 6, false))->opaque);
  device->Clear({0, 0, 0, 1});
  Quad(*device, texture.get(), 10.4f, 20.6f, 18.7f, 26.2f);  // 8.3 x 5.6, off the pixel grid
  const Image shot = device->Capture();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t* p = picture.At(x, y);
      EXPECT_EQ(At(shot, 10 + x, 21 + y), (Rgb{p[0], p[1], p[2]})) << x << "," << y;
    }
  EXPECT_EQ(At(shot, 9, 21), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(shot, 18, 21), (Rgb{0, 0, 0}));
}

TEST(HeadlessDeviceTest, AStillFullScreenBackgroundIsTheSameEveryFrameAndFollowsAMove) {
  const Image picture = Picture(24, 20, true);
  const Color sky{0.1f, 0.2f, 0.9f, 1};
  // What the device draws for a background at `shift`, on a fresh device (drawn straight).
  auto fresh = [&](float shift) {
    auto device = SdlRenderDevice::CreateHeadless(kW, kH);
    auto texture = device->CreateTexture(picture);
    device->Clear(sky);
    Quad(*device, texture.get(), -10 + shift, -7, 90 + shift, 60);
    return device->Capture();
  };
  const Image atRest = fresh(0), moved = fresh(3);
  ASSERT_NE(atRest.pixels, moved.pixels);

  auto device = SdlRenderDevice::CreateHeadless(kW, kH);
  auto texture = device->CreateTexture(picture);
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    device->Clear(sky);
    Quad(*device, texture.get(), -10, -7, 90, 60);
    EXPECT_EQ(device->Capture().pixels, atRest.pixels);
  }
  device->Clear(sky);
  Quad(*device, texture.get(), -7, -7, 93, 60);
  EXPECT_EQ(device->Capture().pixels, moved.pixels);
  // Faded, it is blended over the clear colour again.
  device->Clear(sky);
  Quad(*device, texture.get(), -7, -7, 93, 60, {1, 1, 1, 0.5f});
  const Image faded = device->Capture();
  EXPECT_NE(faded.pixels, moved.pixels);
  // A frame with only a small picture keeps the clear colour around it.
  device->Clear(sky);
  Quad(*device, texture.get(), 0, 0, 24, 20);
  const Image small = device->Capture();
  EXPECT_EQ(At(small, 40, 40), (Rgb{26, 51, 230}));
  const Image nothing = (device->Clear(sky), device->Capture());
  EXPECT_EQ(At(nothing, 5, 5), (Rgb{26, 51, 230}));
}

// A frame is drawn again only where it changed from the last; every frame must
// still be the very pixels a fresh device draws for it whole. A small picture
// moves across a stretched translucent one (which SDL resamples through the
// clip), past a flat disc and beside a clipped corner.
TEST(HeadlessDeviceTest, AFrameDrawnAgainWhereItChangedIsTheFrameDrawnWhole) {
  constexpr int kWide = 160, kHigh = 120;
  const Image sky = Picture(24, 20, true), glass = Picture(24, 20, false), cloud = Picture(12, 10, true);
  const Color tint{0.3f, 0.6f, 0.9f, 0.7f};
  auto scene = [&](RenderDevice& device, const std::vector<std::shared_ptr<Texture>>& t, int step) {
    device.Clear({0.1f, 0.2f, 0.9f, 1});
    Quad(device, t[0].get(), -10, -7, 180, 130);
    Quad(device, t[1].get(), 30.3f, 30.6f, 110.2f, 90.7f);
    Quad(device, t[2].get(), 14.f + 5.f * static_cast<float>(step), 40, 26.f + 5.f * static_cast<float>(step), 50);
    Disc(device, {120, 30}, 15, tint);
    device.SetClip(RectInt{100, 80, 40, 30});
    Quad(device, t[1].get(), 90, 70, 150, 115, tint);
    device.SetClip(std::nullopt);
  };
  auto textures = [&](RenderDevice& device) {
    return std::vector<std::shared_ptr<Texture>>{device.CreateTexture(sky), device.CreateTexture(glass),
                                                 device.CreateTexture(cloud)};
  };
  auto device = SdlRenderDevice::CreateHeadless(kWide, kHigh);
  const auto kept = textures(*device);
  for (int step : {0, 0, 0, 1, 2, 3, 3, 5, 8, 8}) {
    SCOPED_TRACE("step " + std::to_string(step));
    scene(*device, kept, step);
    const Image drawn = device->Capture();
    auto fresh = SdlRenderDevice::CreateHeadless(kWide, kHigh);
    scene(*fresh, textures(*fresh), step);
    EXPECT_EQ(drawn.pixels, fresh->Capture().pixels);
  }
}

}  // namespace

TEST(HeadlessDeviceTest, ATextureMadeInBandsDrawsAsOneMadeWhole) {
  const Image picture = Picture(kW - 4, kH - 6, true);
  // Its rows in bands of `rows`, the last band shorter.
  auto bandsOf = [](const Image& whole, int rows) {
    return [&whole, rows](const Image::RowBand& sink) {
      for (int first = 0; first < whole.height; first += rows) {
        Image band = whole;
        band.height = std::min(rows, whole.height - first);
        band.pixels.assign(whole.At(0, first), whole.At(0, first) + static_cast<size_t>(whole.width) * band.height * 4);
        sink(band, first);
      }
      return true;
    };
  };
  auto drawn = [](RenderDevice& device, const Texture* texture) {
    device.Clear({0.2f, 0.3f, 0.4f, 1});
    Quad(device, texture, 3, 2, 3 + kW - 4, 2 + kH - 6);
    Quad(device, texture, -7.3f, 5.1f, 40.2f, 30.6f, {1, 1, 1, 0.6f});  // resampled and blended too
    return device.Capture();
  };
  auto device = SdlRenderDevice::CreateHeadless(kW, kH);
  ASSERT_TRUE(device);
  const Image whole = drawn(*device, device->CreateTexture(picture).get());
  for (int rows : {1, 7, kH}) {
    SCOPED_TRACE(rows);
    auto texture = device->CreateTextureInBands(picture.width, picture.height, bandsOf(picture, rows));
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->opaque);
    EXPECT_EQ(drawn(*device, texture.get()).pixels, whole.pixels);
  }
  const Image clear = Picture(8, 6, false);
  EXPECT_FALSE(device->CreateTextureInBands(8, 6, bandsOf(clear, 2))->opaque);

  // Bands that are not the picture's rows, or a read that failed, make no texture.
  EXPECT_FALSE(device->CreateTextureInBands(8, 7, bandsOf(clear, 2)));  // a row short
  EXPECT_FALSE(device->CreateTextureInBands(9, 6, bandsOf(clear, 2)));  // narrower
  EXPECT_FALSE(device->CreateTextureInBands(8, 6, [&](const Image::RowBand& sink) {
    bandsOf(clear, 3)(sink);
    return false;
  }));
  EXPECT_FALSE(device->CreateTextureInBands(8, 6, [&](const Image::RowBand& sink) {
    bandsOf(clear, 3)(sink);
    return bandsOf(clear, 3)(sink);  // every row twice
  }));
}
