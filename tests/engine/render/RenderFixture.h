// A headless engine with an offscreen screen and a camera where one world unit is
// ten pixels, and helpers to make flat sprites and read pixels back.
#pragma once

#include <memory>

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
