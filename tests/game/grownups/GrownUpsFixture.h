// A headless engine with sound, services and a screen, and a canvas in a built
// scene, for the grown-ups' corner.
#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/ui/UI.h"
#include "game/shell/ParentalGatePro.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>

namespace grownups_test {

using engine::GameObject;

class GrownUpsTest : public testing_support::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    Install();
  }
  void Install() {
    engine::AudioSystem::Install(*engine, true);
    engine::Services::Install(*engine, {.headless = true, .offline = false});
    // Class-wide fields outlive scenes by design; each test starts from a fresh program.
    game::ParentalGatePro::instance.Reset();
    game::ParentalGatePro::pgp_Check.Reset();
    game::ParentalGatePro::CheckIcons.clear();
  }
  void Restart() {
    RestartEngine();
    Install();
  }
  void WithScreen() {
    engine::RenderOptions ro;
    ro.width = 1280;
    ro.height = 720;
    std::string problem;
    ASSERT_TRUE(engine::Platform::Install(*engine, {}, problem)) << problem;
    ASSERT_TRUE(engine::RenderSystem::Install(*engine, ro));
  }
  /// Loads a new scene whose canvas `build` fills, then steps one frame.
  void Scene(std::function<void()> build) {
    static int count = 0;
    const std::string name = "GrownUpsTest" + std::to_string(count++);
    engine::World::RegisterScene(name, [this, build] {
      canvas = GameObject::Create("Canvas");
      canvas->AddComponent<engine::RectTransform>();
      canvas->AddComponent<engine::Canvas>();
      build();
    });
    ASSERT_TRUE(world().LoadSceneNow(name));
    engine->Step();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  GameObject* canvas = nullptr;
};

}  // namespace grownups_test
