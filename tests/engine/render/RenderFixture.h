// A headless engine with an offscreen screen and a camera where one world unit is
// ten pixels, and helpers to make flat sprites and read pixels back.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace render_test {

constexpr int kWidth = 64, kHeight = 48;

// Fills every pixel with one colour. At the default ppu of 10, one sprite pixel covers one screen
// pixel under the RenderTest camera.
inline std::shared_ptr<engine::Sprite> FlatSprite(int w, int h, engine::Color c = engine::Color::White(),
                                                  float ppu = 10.f) {
  engine::Image image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    // Channels are expected in 0..1 and are cut down, not rounded: 0.5 gives 127.
    image.pixels[i] = static_cast<uint8_t>(c.r * 255);
    image.pixels[i + 1] = static_cast<uint8_t>(c.g * 255);
    image.pixels[i + 2] = static_cast<uint8_t>(c.b * 255);
    image.pixels[i + 3] = static_cast<uint8_t>(c.a * 255);
  }
  return engine::Sprite::FromImage("Flat", std::move(image), ppu);
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

/// A picture whose every pixel differs from its neighbours (a gradient, a checker in
/// blue), so a wrong copy or a misplaced one shows; half transparent unless opaque.
inline engine::Image GradientPicture(int w, int h, bool opaque) {
  engine::Image image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
      p[2] = static_cast<uint8_t>((x + y) % 2 ? 200 : 40);
      p[3] = opaque ? 255 : 128;
    }
  return image;
}

/// A headless engine whose content is a folder of its own with Things/Plain and
/// Things/Posed (40 x 20, white; Posed with a sidecar).
class SpriteAssetTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    assets = testing_support::MakeTempDir("assets");
    std::filesystem::create_directories(assets + "/Things");
    engine::Image image;
    image.width = 40;
    image.height = 20;
    image.pixels.assign(40 * 20 * 4, 255);
    for (const char* name : {"Plain", "Posed"})
      engine::FileAccess::WriteAllBytes(assets + "/Things/" + name + ".png", *image.EncodePng());
    engine::FileAccess::WriteAllText(assets + "/Things/Posed.sprite.json",
                             R"({"pixelsPerUnit": 200, "pivot": [0.5, 0],
                                 "physicsShape": [[[-0.1, 0], [0.1, 0], [0, 0.1]]]})");
    options.assetDir = assets;
    EngineTest::SetUp();
    engine::Sprite::ClearCache();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Sprite::ClearCache();
    engine::Resources::SetRoot(ZORVANTA_ASSET_DIR);
    std::filesystem::remove_all(assets);
  }
  /// An offscreen screen of `width` x `height` cleared to black.
  void OpenScreen(int width, int height) {
    engine::RenderOptions ro;
    ro.width = width;
    ro.height = height;
    ASSERT_TRUE(engine::RenderSystem::Install(*engine, ro));
    engine::RenderSystem::clearColor = {0, 0, 0, 1};
  }
  /// Things/`name`.png and its sidecar.
  void WritePicture(const std::string& name, const engine::Image& image, float pixelsPerUnit) {
    ASSERT_TRUE(engine::FileAccess::WriteAllBytes(assets + "/Things/" + name + ".png", *image.EncodePng()));
    ASSERT_TRUE(engine::FileAccess::WriteAllText(assets + "/Things/" + name + ".sprite.json",
                                                 "{\"pixelsPerUnit\": " + std::to_string(pixelsPerUnit) + "}"));
  }
  std::string assets;
};

class RenderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base class goes first, because Install below needs its engine.
    EngineTest::SetUp();
    engine::RenderOptions ro;
    ro.width = kWidth;
    ro.height = kHeight;
    // If this fails, SetUp returns here with camera still null, and GoogleTest does not run the
    // test body.
    ASSERT_TRUE(engine::RenderSystem::Install(*engine, ro));
    engine::RenderSystem::clearColor = {0, 0, 0, 1};
    camera = engine::GameObject::Create("Camera");
    camera->localPosition = {0, 0, -10};
    // The size is half the view's height: 48 / 20 = 2.4, so 4.8 units fill 48 pixels, ten to a
    // unit.
    camera->AddComponent<engine::Camera>()->orthographicSize = kHeight / 20.f;
  }
  engine::SpriteRenderer* Place(std::shared_ptr<engine::Sprite> sprite, engine::Vector3 at, int order = 0,
                                engine::Color tint = engine::Color::White()) {
    auto* o = engine::GameObject::Create("Sprite");
    o->localPosition = at;
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    r->color = tint;
    return r;
  }
  engine::Image Shot() {
    // A frame has to run first, so that the capture shows what the test has just placed or
    // changed.
    Frames(1);
    return engine::RenderDevice::Current()->Capture();
  }
  static Rgb Pixel(const engine::Image& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
  }

  engine::GameObject* camera = nullptr;
};

}  // namespace render_test
