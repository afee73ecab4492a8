// The ads manager over the desktop ads service (answers arrive from a later frame).
#include "engine/services/DesktopAds.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/Services.h"
#include "game/build/EventManager.h"
#include "game/scenes/Scenes.h"
#include "game/shell/AdmobManager.h"
#include "tests/game/build/BuildFixture.h"

namespace build_test {
namespace {

using engine::ServiceLog;
using game::AdmobManager;

constexpr const char* kFailure = "HandleFailedToReceiveAd event received with message: ";

// Start installs the ads service and builds a scene with a manager; the tests then let frames pass
// and read the service log, where requests, shows and hides leave entries. Tests that load the
// build scene themselves skip Start and find the manager through its Instance.
class AdsTest : public BuildTest {
 public:
  /// The manager over the ads stand-in (the command line's --ad-stand-in).
  void Start(bool offline) {
    // The service goes in before the scene, because building the scene also runs the manager's
    // first frame, and its loads need a service to ask.
    engine::Services::Install(*engine, {.headless = true, .offline = offline, .adStandIn = true});
    Scene([&] { manager = GameObject::Create("Ads")->AddComponent<AdmobManager>(); });
  }
  // The text may be just part of an entry: "shown" also counts "banner shown".
  static size_t Ads(const char* text) { return ServiceLog::Count("ads", text); }
  /// The banner's last show or hide.
  static std::string BannerState() {
    // Later entries overwrite earlier ones, so the last one wins. The starting text matches
    // neither state, so a test that expects one fails with a readable message.
    std::string state = "never shown or hidden";
    for (const auto& e : ServiceLog::Entries())
      if (e.kind == "ads" && (e.details == "banner shown" || e.details == "banner hidden")) state = e.details;
    return state;
  }
  // Twice the service's load time, so the answers have arrived whatever the frame rounding.
  void UntilLoaded() { Seconds(2 * static_cast<float>(engine::DesktopAds::kLoadSeconds)); }

  AdmobManager* manager = nullptr;
};

TEST_F(AdsTest, WithANetworkBothAdsLoadAndEachLoadHidesTheBanner) {
  engine::LogCapture log;
  Start(false);
  ASSERT_EQ(AdmobManager::Instance.Get(), manager);
  ASSERT_NE(manager->bannerView, nullptr);
  ASSERT_NE(manager->interstitial, nullptr);
  manager->ShowBannerAd();  // the build scene asks for it before the loads are answered
  EXPECT_EQ(BannerState(), "banner shown");

  UntilLoaded();
  EXPECT_TRUE(manager->bannerView->IsLoaded());
  EXPECT_TRUE(manager->interstitial->IsLoaded());
  // One hide for each load answered, the interstitial's as well as the banner's, which undoes the
  // show asked for above.
  EXPECT_EQ(Ads("banner hidden"), 2u);
  EXPECT_EQ(BannerState(), "banner hidden");
  EXPECT_EQ(log.Count(kFailure), 0u);
  EXPECT_EQ(Ads("shown"), 1u);  // only the request above
}

TEST_F(AdsTest, TheBuildHubShowsTheBannerOfTheManagerThatSurvivedTheSceneChange) {
  Start(false);
  UntilLoaded();
  ASSERT_EQ(BannerState(), "banner hidden");
  // A set key means the tutorial is done; without it the banner stays away, as the first-play test
  // below checks.
  engine::Prefs::SetInt("tutorial", 1);
  engine::World::RegisterScene("BuildTestHub", [] { GameObject::Create("Hub")->AddComponent<game::EventManager>(); });
  ASSERT_TRUE(world().LoadSceneNow("BuildTestHub"));
  engine->Step();
  EXPECT_EQ(AdmobManager::Instance.Get(), manager);
  EXPECT_EQ(BannerState(), "banner shown");
  EXPECT_EQ(Ads("banner shown"), 1u);
}

TEST_F(AdsTest, StartedStraightIntoTheBuildSceneTheHubFindsTheBannerReady) {
  engine::Services::Install(*engine, {.headless = true, .offline = false});
  game::RegisterScenes();
  engine::Prefs::SetInt("tutorial", 1);
  ASSERT_TRUE(world().LoadSceneNow(game::kBuildScene));
  engine->Step();
  ASSERT_TRUE(AdmobManager::Instance);
  EXPECT_EQ(BannerState(), "banner shown");
}

TEST_F(AdsTest, NoBannerShowsDuringTheFirstPlay) {
  engine::Services::Install(*engine, {.headless = true, .offline = false});
  game::RegisterScenes();
  engine::Prefs::DeleteKey("tutorial");
  ASSERT_TRUE(world().LoadSceneNow(game::kBuildScene));
  // A whole second of frames, so a banner that came late would be counted too.
  Seconds(1);
  // Without a manager the zero below would prove nothing.
  ASSERT_TRUE(AdmobManager::Instance);
  EXPECT_EQ(Ads("banner shown"), 0u);
}

TEST_F(AdsTest, InterstitialShownBeforeItLoadedDoesNothingNowOrLater) {
  engine::LogCapture log;
  Start(false);
  manager->InterstitialShow();
  UntilLoaded();
  // The extra second would reveal an early request that was kept and carried out after the load.
  Seconds(1);
  EXPECT_EQ(Ads("interstitial shown"), 0u);
  EXPECT_TRUE(manager->interstitial->IsLoaded());  // not used up by the early call
  EXPECT_EQ(log.Count("not loaded"), 0u);  // the manager asked first
}

TEST_F(AdsTest, OnlyTheFirstOfTwoShowsShowsTheInterstitial) {
  engine::LogCapture log;
  Start(false);
  UntilLoaded();
  manager->InterstitialShow();
  // The service answers from a later frame, so the opening event needs this frame to arrive.
  Frames(1);
  manager->InterstitialShow();
  Frames(1);
  EXPECT_EQ(Ads("interstitial shown"), 1u);
  EXPECT_FALSE(manager->interstitial->IsLoaded());
  EXPECT_EQ(log.Count("HandleAdOpening event received"), 1u);
  EXPECT_EQ(Ads("load requested"), 2u);  // nothing asks for another one
}

TEST_F(AdsTest, OfflineBothLoadsFailWithTheMessageAndNothingShows) {
  // Lines left by earlier tests would otherwise be checked below too.
  engine::Log::ClearLines();
  engine::LogCapture log;
  Start(true);
  UntilLoaded();
  manager->InterstitialShow();
  Seconds(1);

  const std::string expected = std::string(kFailure) + engine::DesktopAds::kOfflineMessage;
  size_t failures = 0;
  for (const auto& line : engine::Log::Lines()) {
    if (line.text.find(kFailure) == std::string::npos) continue;
    EXPECT_EQ(line.text, expected);
    EXPECT_EQ(line.level, engine::Log::Level::Info);
  }
  // Each exact match adds 1; one is due from the banner and one from the interstitial.
  for (const auto& text : log.Texts()) failures += text == expected;
  EXPECT_EQ(failures, 2u);
  EXPECT_FALSE(manager->bannerView->IsLoaded());
  EXPECT_FALSE(manager->interstitial->IsLoaded());
  EXPECT_EQ(Ads("interstitial shown"), 0u);
  EXPECT_EQ(Ads("load requested"), 2u);  // a failed ad is not asked for again
}

}  // namespace
}  // namespace build_test
