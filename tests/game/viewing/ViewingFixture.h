// The viewing screen as the game builds it, on a small headless screen with
// drawing, recorded sound, the desktop services and tweens.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/GODetails.h"
#include "game/persistence/LoadBuilding.h"
#include "game/persistence/SaveBuilding.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/ViewingScene.h"
#include "support/EngineFixture.h"
#include "support/HeadlessDevices.h"

namespace viewing_test {

using engine::GameObject;

// The order of use is WriteSlot, then OpenScene, then the rest: Parts reads through the loader,
// which is null until OpenScene has found it.
class ViewingTest : public testing_support::EngineTest {
 public:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 270;

  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(testing_support::InstallHeadlessDevices(*engine, kWidth, kHeight));
    // Headless but not offline, so ads can load and be shown in these tests.
    engine::Services::Install(*engine, {.headless = true, .offline = false});
    engine::TweenSystem::Install(*engine);
  }

  /// Builds the viewing scene as a scene load does and runs its start steps.
  void OpenScene() {
    world().BuildScene(game::kViewingScene, [] {
      // The templates are registered before the scene is built and its loader can look for them.
      game::RegisterBuildTemplates();
      game::BuildViewingScene();
    });
    engine->Step();
    loader = world().FindObjectOfType<game::LoadBuilding>();
    ASSERT_NE(loader, nullptr);
  }

  // An empty list still writes a file, which is a different case from a slot without one.
  static void WriteSlot(const std::string& slot, const std::vector<game::GODetails>& records) {
    ASSERT_TRUE(engine::FileAccess::WriteAllText(game::SaveBuilding::SlotPath(slot),
                                                 game::ToJson(game::JsonableListWrapper<game::GODetails>(records))));
  }

  GameObject* Find(const std::string& path) { return world().FindByPath(path); }

  void Tap(GameObject* target) {
    ASSERT_NE(target, nullptr);
    const engine::Vector2 at = target->GetComponent<engine::RectTransform>()->ScreenCenter();
    engine::Input::FeedFinger(0, engine::Input::FingerEvent::Down, at);
    // The step between press and release lets the engine see the finger down for a frame before it
    // lifts.
    engine->Step();
    engine::Input::FeedFinger(0, engine::Input::FingerEvent::Up, at);
    engine->Step();
  }

  // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame: 5.3 gives 318, where a
  // product just under 318 would otherwise be cut to 317.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

  std::vector<GameObject*> Parts() const {
    std::vector<GameObject*> out;
    // A part that is being destroyed can still be in the child list, so it is left out. The
    // pointers are borrowed and last as long as the children do.
    for (const auto& child : loader->parent->Children())
      if (!child->IsDestroying()) out.push_back(child.get());
    return out;
  }

  game::LoadBuilding* loader = nullptr;
};

}  // namespace viewing_test
