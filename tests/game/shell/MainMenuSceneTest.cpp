// The main menu as assembled: what it starts with and where its buttons lead.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/shell/AdmobManager.h"
#include "game/shell/SceneLoader.h"
#include "support/EngineFixture.h"
#include "support/HeadlessDevices.h"

namespace shell_test {
namespace {

using engine::GameObject;
using game::SceneLoader;

// Fixture that can open the real main menu without a window or sound device. Only the menu is
// registered here, so a test that leaves it first registers a scene under the target's name. The
// helpers find objects by path, press buttons through their click event and step frames until a
// scene change arrives.
class MainMenuTest : public testing_support::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    testing_support::InstallHeadlessDevices(*engine, 320, 180);
    engine::TweenSystem::Install(*engine);
    engine::World::RegisterScene(game::kMainMenuScene, game::BuildMainMenuScene);
  }
  void OpenMenu() {
    // A failed ASSERT here returns from this helper only; the test that called it carries on.
    ASSERT_TRUE(world().LoadSceneNow(game::kMainMenuScene));
    engine->Step();
  }
  GameObject* Find(const char* path) { return world().FindByPath(path); }
  void Click(const char* path) {
    GameObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_NE(o->GetComponent<engine::ui::Button>(), nullptr) << path;
    // Invokes the click event directly, with no pointer involved, so this says nothing about
    // whether something lies over the button.
    o->GetComponent<engine::ui::Button>()->onClick.Invoke();
  }
  // Returns true on the first frame after which the named scene is current, false once limit
  // frames have passed without it.
  bool UntilScene(const std::string& name, int limit = 120) {
    for (int i = 0; i < limit; ++i) {
      engine->Step();
      if (world().SceneName() == name) return true;
    }
    return false;
  }
  // The instance is tested first, because a scene need not have a loader.
  static bool Loading() { return SceneLoader::Instance && SceneLoader::Instance->IsLoading(); }
};

TEST_F(MainMenuTest, OpensWithThePulsingLogoTheMusicAndTheLoadingScreenHidden) {
  OpenMenu();
  ASSERT_TRUE(SceneLoader::Instance);
  EXPECT_FALSE(SceneLoader::Instance->loadingScreen->ActiveSelf());
  EXPECT_EQ(SceneLoader::Instance->loadingBar->Value(), 0.f);
  EXPECT_TRUE(engine::TweenSystem::IsTweening(Find("Interface/Logo")));
  auto* music = Find("/Music")->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(music->outputGroup, engine::AudioGroup::Music);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(game::AdmobManager::Instance);
}

TEST_F(MainMenuTest, ComingBackToTheMenuKeepsTheOneAdsManager) {
  OpenMenu();
  const game::AdmobManager* first = game::AdmobManager::Instance.Get();
  OpenMenu();
  EXPECT_EQ(game::AdmobManager::Instance.Get(), first);
  // Comparing the pointer alone would miss a second manager living beside the first, so they are
  // counted as well.
  EXPECT_EQ(world().FindObjectsOfTypeAll<game::AdmobManager>().size(), 1u);
}

TEST_F(MainMenuTest, TheReminderIsScheduledOncePerLaunchNotOnEveryVisit) {
  engine::World::RegisterScene(game::kBuildScene, [] { GameObject::Create("Build Stand-In"); });
  // Only the difference counts, so reminders already scheduled before the menu opens do no harm.
  // Three visits follow, and they may add one.
  const size_t before = engine::Services::Notifications().Scheduled().size();
  OpenMenu();
  ASSERT_TRUE(world().LoadSceneNow(game::kBuildScene));
  engine->Step();
  OpenMenu();
  OpenMenu();
  EXPECT_EQ(engine::Services::Notifications().Scheduled().size(), before + 1);
}

TEST_F(MainMenuTest, PlayShowsTheLoadingScreenAndOpensTheBuildScene) {
  engine::World::RegisterScene(game::kBuildScene, [] { GameObject::Create("Build Stand-In"); });
  OpenMenu();
  Click("Interface/Play Button");
  // Checked before any further step: the click itself must show the loading screen, not a later
  // frame.
  EXPECT_TRUE(SceneLoader::Instance->loadingScreen->ActiveSelf());
  EXPECT_TRUE(UntilScene(game::kBuildScene));
  EXPECT_NE(Find("/Build Stand-In"), nullptr);
}

TEST_F(MainMenuTest, TheBackButtonOfAnotherSceneReturnsToTheMenu) {
  engine::World::RegisterScene("ShellTestElsewhere", [] {
    GameObject* canvas = GameObject::Create("Interface");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    game::AddBackToMenuButton(canvas, {200, 200}, 70);
    game::AddLoadingScreen(canvas);
  });
  ASSERT_TRUE(world().LoadSceneNow("ShellTestElsewhere"));
  engine->Step();
  Click("Interface/Back Button");
  // The load must be under way as soon as the click returns; the scene itself changes in a later
  // frame.
  EXPECT_TRUE(Loading());
  EXPECT_TRUE(UntilScene(game::kMainMenuScene));
  EXPECT_NE(Find("Interface/Play Button"), nullptr);
}

}  // namespace
}  // namespace shell_test
