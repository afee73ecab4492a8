// A headless engine with a 1280x720 screen (one canvas unit per pixel) and a
// canvas to build UI under.
#pragma once

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "support/EngineFixture.h"

namespace ui_test {

using namespace engine;
using namespace engine::ui;
// The UI picture, not the pixel buffer of the same name in engine.
using engine::ui::Image;

class UiTest : public testing_support::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    RenderOptions ro;
    ro.width = 1280;
    ro.height = 720;
    ASSERT_TRUE(RenderSystem::Install(*engine, ro));
    Input::Install(*engine);
    canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
  }

  /// An element at a fixed size, its pivot at the parent's anchor point `anchor`.
  RectTransform* Element(const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                         GameObject* parent = nullptr) {
    auto* o = GameObject::Create(name, parent ? parent : canvasObject);
    auto* r = o->AddComponent<RectTransform>();
    r->Place(anchor, position, size);
    return r;
  }
  template <class T>
  T* Widget(const char* name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
    RectTransform* r = Element(name, {0, 1}, {centre.x, -centre.y}, size, parent);
    r->Owner()->AddComponent<Image>();
    return r->Owner()->AddComponent<T>();
  }

  void Tap(Vector2 at) {
    Input::FeedFinger(0, Input::FingerEvent::Down, at);
    engine->Step();
    Input::FeedFinger(0, Input::FingerEvent::Up, at);
    engine->Step();
  }

  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace ui_test
