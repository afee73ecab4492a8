// The scene loader: the bar's run-up, held activation, the banner and a second request.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/shell/AdmobManager.h"
#include "game/shell/SceneLoader.h"
#include "support/EngineFixture.h"

namespace shell_test {
namespace {

using engine::GameObject;
using game::SceneLoader;

// Runs scene loads through a small hand-built scene and checks them against a frame-by-frame
// record of the loading bar. BuildFrom wires a loader, its screen and its slider together, and the
// slider's listener appends to the file-level readings, which SetUp empties. A test calls Open,
// asks for a scene, then steps with UntilScene and compares the bar, the elapsed frames and the
// current scene. Refused requests and the ads banner are checked along the same path.
constexpr const char* kFrom = "ShellTestFrom";
constexpr const char* kTo = "ShellTestTo";
constexpr const char* kOther = "ShellTestOther";
using testing_support::kFrame;

// The frame number lets a reading be matched with the frame in which the scene switched.
struct BarReading {
  int64_t frame;
  float value;
};

// What the bar showed, frame by frame; it outlives the scene that held the bar.
std::vector<BarReading> readings;
// Counts runs of the kOther builder, which shows that an ignored scene was never built, not merely
// that it isn't the current one.
int otherBuilt = 0;

void BuildFrom() {
  GameObject* holder = GameObject::Create("Loader");
  auto* loader = holder->AddComponent<SceneLoader>();
  GameObject* screen = GameObject::Create("Loading Screen", holder);
  screen->SetActive(false);
  GameObject* bar = GameObject::Create("Loading Bar", screen);
  bar->AddComponent<engine::RectTransform>();
  auto* slider = bar->AddComponent<engine::ui::Slider>();
  // The lambda captures nothing and writes to a file-level vector, so the readings can still be
  // checked after the slider has gone with its scene.
  slider->onValueChanged.AddListener([](float v) { readings.push_back({engine::Time::frameCount, v}); });
  loader->loadingScreen = screen;
  loader->loadingBar = slider;
}

class SceneLoaderTest : public testing_support::EngineTest {
 public:
  // The readings and the counter are shared by all tests in this file, so each test has to start
  // by clearing them.
  void SetUp() override {
    EngineTest::SetUp();
    readings.clear();
    otherBuilt = 0;
    engine::World::RegisterScene(kFrom, BuildFrom);
    engine::World::RegisterScene(kTo, [] { GameObject::Create("Arrived"); });
    engine::World::RegisterScene(kOther, [] {
      ++otherBuilt;
      GameObject::Create("Other");
    });
  }
  /// The loader scene, started.
  SceneLoader* Open() {
    // EXPECT is used because ASSERT can't stand in a function that returns a value; after a
    // failure the caller may therefore get a null pointer.
    EXPECT_TRUE(world().LoadSceneNow(kFrom));
    engine->Step();
    EXPECT_NE(SceneLoader::Instance.Get(), nullptr);
    return SceneLoader::Instance.Get();
  }
  /// Steps until the scene changes (or `limit` frames); returns the frames stepped.
  int UntilScene(const std::string& name, int limit, float frameSeconds = kFrame) {
    // Counts from 1, so the result is the number of frames stepped, and -1 for a timeout fails the
    // callers' check for more than 0.
    for (int i = 1; i <= limit; ++i) {
      engine->Step(frameSeconds);
      if (world().SceneName() == name) return i;
    }
    return -1;
  }
  static GameObject* Screen() { return SceneLoader::Instance->loadingScreen.Get(); }
  static float Bar() { return SceneLoader::Instance->loadingBar->Value(); }
};

TEST_F(SceneLoaderTest, ASceneReadyAtOnceStillShowsTheBarRisingForNineTenthsOfASecondThenFull) {
  SceneLoader* loader = Open();
  ASSERT_FALSE(Screen()->ActiveSelf());
  const int64_t asked = engine::Time::frameCount;
  loader->LoadScene(kTo);
  EXPECT_TRUE(Screen()->ActiveSelf());
  EXPECT_EQ(Bar(), 0.f);

  const int frames = UntilScene(kTo, 120);
  ASSERT_GT(frames, 0) << "the scene never changed";
  // The engine reports the scene ready from the frame after the request; the bar
  // then needs 0.9 s at one bar length a second.
  const float seconds = static_cast<float>(frames) * kFrame;
  // At 1/60 s a frame, 0.9 s is 54 frames, and the upper bound allows three more for the request
  // and the switch.
  EXPECT_GE(seconds, 0.9f);
  EXPECT_LE(seconds, 0.9f + 3 * kFrame);
  EXPECT_NE(world().FindByPath("/Arrived"), nullptr);

  // Also keeps the index size() - 2 further down within the vector.
  ASSERT_GE(readings.size(), 3u);
  EXPECT_EQ(readings.back().value, 1.f);
  EXPECT_EQ(readings.back().frame, asked + frames) << "full in the frame the scene switched";
  float last = 0;
  // The last reading is left out, because the jump from 0.9 to 1 at the switch is larger than one
  // frame's rise.
  for (size_t i = 0; i + 1 < readings.size(); ++i) {
    EXPECT_GE(readings[i].value, last) << "frame " << readings[i].frame;
    EXPECT_LE(readings[i].value - last, kFrame + 1e-5f) << "frame " << readings[i].frame;
    EXPECT_LE(readings[i].value, SceneLoader::kActivationProgress);
    last = readings[i].value;
  }
  EXPECT_FLOAT_EQ(readings[readings.size() - 2].value, SceneLoader::kActivationProgress);
}

// A window's frame time: headless frames are always 1/60 s.
class SceneLoaderLongFrameTest : public SceneLoaderTest, public ::testing::WithParamInterface<float> {
 public:
  // The engine is restarted so that it runs with the changed option. The scenes registered by the
  // base SetUp are used after the restart without being registered again.
  void SetUp() override {
    SceneLoaderTest::SetUp();
    options.headless = false;
    RestartEngine();
  }
};

TEST_P(SceneLoaderLongFrameTest, ALongFrameMovesTheBarOntoTheProgressNeverPastIt) {
  const float frame = GetParam();
  SceneLoader* loader = Open();
  loader->LoadScene(kTo);
  const int frames = UntilScene(kTo, 20, frame);
  ASSERT_GT(frames, 0);

  std::vector<float> expected;
  // For frames of 0.25 s this gives 0.25, 0.5 and 0.75, then 0.9 and 1; for 0.5 s it gives 0.5,
  // 0.9 and 1. The small margin keeps a frame of 0.9 s from listing 0.9 twice.
  for (float p = frame; p < SceneLoader::kActivationProgress - 1e-4f; p += frame) expected.push_back(p);
  expected.push_back(SceneLoader::kActivationProgress);
  expected.push_back(1.f);
  ASSERT_EQ(readings.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(readings[i].value, expected[i], 1e-5f) << i;
}

INSTANTIATE_TEST_SUITE_P(FrameSeconds, SceneLoaderLongFrameTest, ::testing::Values(0.25f, 0.5f, 0.9f, 2.f));

TEST(SceneLoaderMoveTowards, StepsByAtMostTheFrameTimeAndLandsOnTheTarget) {
  struct Case {
    float p, target, step, expected;
  };
  // The rows cover a plain step, an exact landing, an overshoot, a start on the target, and the
  // way down: from 0.9 towards 0.2 by 0.5 gives 0.4, while 0.3 towards 0.2 by 0.5 stops at 0.2
  // instead of passing to -0.2.
  const Case cases[] = {
      {0, 0.9f, 0.1f, 0.1f},   {0.5f, 0.9f, 0.4f, 0.9f}, {0.5f, 0.9f, 2.f, 0.9f},
      {0.9f, 0.9f, 0.1f, 0.9f}, {0.9f, 0.2f, 0.5f, 0.4f}, {0.3f, 0.2f, 0.5f, 0.2f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SceneLoader::MoveTowards(c.p, c.target, c.step), c.expected)
        << c.p << " towards " << c.target << " by " << c.step;
}

TEST_F(SceneLoaderTest, ASecondRequestWhileLoadingIsIgnored) {
  engine::LogCapture log;
  SceneLoader* loader = Open();
  loader->LoadScene(kTo);
  // Ten frames are about 0.17 s, well short of the 0.9 s the bar needs, so the first load is still
  // under way.
  Frames(10);
  loader->LoadScene(kOther);
  EXPECT_TRUE(log.Contains("\"ShellTestOther\" is ignored"));
  ASSERT_GT(UntilScene(kTo, 120), 0);
  // Half a second more after the switch, in which a request that had been queued instead of
  // dropped could still show itself.
  Frames(30);
  EXPECT_EQ(world().SceneName(), kTo);
  EXPECT_EQ(otherBuilt, 0);
}

TEST_F(SceneLoaderTest, AnUnknownSceneGivesTheScreenBackAndALaterLoadStillWorks) {
  engine::LogCapture log;
  SceneLoader* loader = Open();
  loader->LoadScene("ShellTestNowhere");
  Frames(3);
  EXPECT_TRUE(log.Contains("There is no scene called \"ShellTestNowhere\"."));
  EXPECT_EQ(world().SceneName(), kFrom);
  EXPECT_FALSE(Screen()->ActiveSelf());
  EXPECT_FALSE(loader->IsLoading());
  // Requests are ignored while a load is running, so this would go nowhere if the failed one had
  // left the loader marked as busy.
  loader->LoadScene(kTo);
  EXPECT_GT(UntilScene(kTo, 120), 0);
}

TEST_F(SceneLoaderTest, ASceneChangeHidesTheBannerOfTheSurvivingAdsManager) {
  engine::Services::Install(*engine, {.headless = true, .offline = false});
  SceneLoader* loader = Open();
  world().BuildScene(kFrom, [] { GameObject::Create("Ads")->AddComponent<game::AdmobManager>(); });
  engine->Step();
  ASSERT_TRUE(game::AdmobManager::Instance);
  game::AdmobManager::Instance->ShowBannerAd();
  const size_t hiddenBefore = engine::ServiceLog::Count("ads", "banner hidden");

  loader->LoadScene(kTo);
  // No frame has been stepped since the request, so the banner has to go within LoadScene itself
  // and not at the later switch.
  EXPECT_EQ(engine::ServiceLog::Count("ads", "banner hidden"), hiddenBefore + 1);
  ASSERT_GT(UntilScene(kTo, 120), 0);
  EXPECT_TRUE(game::AdmobManager::Instance) << "the ads manager lives on";
}

TEST_F(SceneLoaderTest, WithoutAnAdsManagerASceneChangeStillGoesThrough) {
  SceneLoader* loader = Open();
  // Makes sure of the test's premise, since the ads manager outlives scene changes.
  ASSERT_FALSE(game::AdmobManager::Instance);
  loader->LoadScene(kTo);
  EXPECT_GT(UntilScene(kTo, 120), 0);
}

}  // namespace
}  // namespace shell_test
