#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/DesktopAds.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/Services.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AdsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Install(false);
  }
  /// The ads stand-in, as the command line's --ad-stand-in makes it.
  void Install(bool offline, bool standIn = true, bool headless = true) {
    // The renderer is headless whatever the headless argument says; that argument reaches the
    // services alone, so frames can still be captured in the window case.
    RenderOptions render;
    render.headless = true;
    render.width = 640;
    render.height = 400;
    ASSERT_TRUE(RenderSystem::Install(*engine, render));
    Input::Install(*engine);
    Services::Install(*engine, {.headless = headless, .offline = offline, .adStandIn = standIn});
  }
  // Feeds press and release on separate frames, so the finger is seen down before it lifts. The
  // two points may differ, as in a press that slides away.
  void Tap(Vector2 down, Vector2 up) {
    Input::FeedFinger(0, Input::FingerEvent::Down, down);
    Frames(1);
    Input::FeedFinger(0, Input::FingerEvent::Up, up);
    Frames(2);
  }
  /// Loads an interstitial and puts it on screen.
  std::unique_ptr<InterstitialAd> ShownInterstitial() {
    // Forty frames are two thirds of a second at 60 a second, enough for the load to be answered
    // before Show needs it. The caller owns the ad.
    auto ad = std::make_unique<InterstitialAd>(Services::InterstitialAdUnitId());
    ad->LoadAd(AdRequest::Builder().Build());
    Frames(40);
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    Frames(1);
    return ad;
  }
  /// Loads and shows a banner and an interstitial; neither may draw a pixel.
  void ExpectNoAdDrawn();
  static Vector2 Centre(const RectInt& r) {
    return {static_cast<float>(r.x) + r.width / 2.f, static_cast<float>(r.y) + r.height / 2.f};
  }
};

}  // namespace

TEST_F(AdsTest, ALoadIsAnsweredFromALaterFrameNeverFromInsideLoadAd) {
  BannerView banner(Services::BannerAdUnitId(), AdSize::Banner(), AdPosition::Bottom);
  std::vector<double> loadedAt;
  banner.OnAdLoaded += [&] { loadedAt.push_back(Time::time); };
  banner.OnAdFailedToLoad += [&](const LoadAdError& e) { ADD_FAILURE() << e.GetMessage(); };

  // Three frames are 0.05 seconds, twice the tolerance below, so a delay counted from engine start
  // instead of from the request would fail the check.
  Frames(3);
  const double askedAt = Time::time;
  banner.LoadAd(AdRequest::Builder().Build());
  EXPECT_TRUE(loadedAt.empty());
  EXPECT_FALSE(banner.IsLoaded());
  Frames(20);
  EXPECT_TRUE(loadedAt.empty());  // not yet: it takes a moment
  Frames(20);
  ASSERT_EQ(loadedAt.size(), 1u);
  EXPECT_NEAR(loadedAt[0] - askedAt, DesktopAds::kLoadSeconds, 1.5 / 60);
  EXPECT_TRUE(banner.IsLoaded());
  EXPECT_EQ(ServiceLog::Count("ads", "banner loaded"), 1u);
}

TEST_F(AdsTest, WithoutANetworkTheLoadFailsAMomentLaterWithAMessage) {
  struct Case {
    const char* name;
    bool offlineAtInstall;
  };
  // Covers both ways of being offline: set at install, and switched on the running network object.
  // SetUp has already installed online services, hence the restart in each case.
  for (const Case c : {Case{"--offline", true}, Case{"switched off while running", false}}) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    Install(c.offlineAtInstall);
    if (!c.offlineAtInstall) Services::Network().SetOffline(true);
    EXPECT_FALSE(Services::Network().IsReachable());

    InterstitialAd ad(Services::InterstitialAdUnitId());
    std::vector<std::string> errors;
    int loaded = 0;
    ad.OnAdFailedToLoad += [&](const LoadAdError& e) { errors.push_back(e.GetMessage()); };
    ad.OnAdLoaded += [&] { ++loaded; };
    ad.LoadAd(AdRequest::Builder().Build());
    EXPECT_TRUE(errors.empty());
    Frames(40);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "No network connection: the ad could not be loaded.");
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad.IsLoaded());
  }
}

// The first Show spends the ad at once: IsLoaded turns false and the screen is covered before a
// frame has passed. The opening event is checked one frame later.
TEST_F(AdsTest, AnInterstitialIsUsedUpByShowing) {
  auto ad = std::make_unique<InterstitialAd>(Services::InterstitialAdUnitId());
  int opening = 0;
  ad->OnAdOpening += [&] { ++opening; };
  ad->LoadAd(AdRequest::Builder().Build());
  Frames(40);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_TRUE(Services::Ads().CoversScreen());
  Frames(1);
  EXPECT_EQ(opening, 1);

  // Capturing starts after the first Show, so the single message counted below comes from the
  // second.
  LogCapture log;
  ad->Show();  // nothing left to show
  Frames(1);
  EXPECT_EQ(opening, 1);
  EXPECT_EQ(log.Texts().size(), 1u);
  EXPECT_EQ(ServiceLog::Count("ads", "interstitial shown"), 1u);
}

// Closing takes a press and a release that both land on the control; the mixed cases show that
// neither half is enough alone.
TEST_F(AdsTest, OnlyATapOnTheCloseControlClosesTheCard) {
  const RectInt close = DesktopAds::CloseControlRect();
  EXPECT_GE(close.width, 90);
  EXPECT_GE(close.height, 90);
  const Vector2 onClose = Centre(close);
  const Vector2 elsewhere{100, 300};
  struct Case {
    const char* name;
    Vector2 down, up;
    bool closes;
  };
  const Case cases[] = {{"tap on the control", onClose, onClose, true},
                        {"tap elsewhere on the card", elsewhere, elsewhere, false},
                        {"pressed on the control, lifted away", onClose, elsewhere, false},
                        {"pressed away, lifted on the control", elsewhere, onClose, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ad = ShownInterstitial();
    int closed = 0;
    ad->OnAdClosed += [&] { ++closed; };
    Tap(c.down, c.up);
    EXPECT_EQ(closed, c.closes ? 1 : 0);
    EXPECT_EQ(Services::Ads().CoversScreen(), !c.closes);
    // Takes down a card the tap left open, so the next case starts with an uncovered screen.
    ad->Destroy();
    EXPECT_FALSE(Services::Ads().CoversScreen());
  }
}

TEST_F(AdsTest, TheCloseControlStaysFingerSizedOnLowDensityScreens) {
  for (float dpi : {100.f, 160.f, 480.f}) {
    SCOPED_TRACE(dpi);
    Screen::dpi = dpi;
    const RectInt close = DesktopAds::CloseControlRect();
    EXPECT_GE(close.width, 90);
    EXPECT_LE(close.x + close.width, Screen::width);
    EXPECT_GE(close.y, 0);
  }
}

TEST_F(AdsTest, ADestroyedViewHearsNothingMore) {
  int loaded = 0;
  auto banner = std::make_unique<BannerView>(Services::BannerAdUnitId(), AdSize::Banner(), AdPosition::Bottom);
  banner->OnAdLoaded += [&] { ++loaded; };
  banner->LoadAd(AdRequest::Builder().Build());
  // Destroys the view while its load is pending. The forty frames then pass the moment the answer
  // would have come.
  banner.reset();
  Frames(40);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(ServiceLog::Count("ads", "banner loaded"), 0u);
}

TEST_F(AdsTest, PlaceholdersAreDrawnAboveEverythingOnceLoaded) {
  auto pixel = [](const Image& image, Vector2 at) {
    const uint8_t* p = image.At(static_cast<int>(at.x), static_cast<int>(at.y));
    return std::vector<int>{p[0], p[1], p[2]};
  };
  RenderSystem::clearColor = Color(0, 0, 0, 1);
  BannerView banner(Services::BannerAdUnitId(), AdSize::Banner(), AdPosition::Bottom);
  const RectInt r = DesktopAds::BannerRect(AdSize::Banner(), AdPosition::Bottom);
  EXPECT_EQ(r.width, 320);  // at 160 dpi a dp is a pixel
  EXPECT_EQ(r.height, 50);
  EXPECT_EQ(r.y + r.height, Screen::height);
  EXPECT_EQ(r.x * 2 + r.width, Screen::width);
  // A point 12 pixels in from the banner's left edge, at half its height. The banner sits at (160,
  // 350), so this is (172, 375).
  const Vector2 panel{static_cast<float>(r.x + 12), static_cast<float>(r.y + r.height / 2)};

  banner.LoadAd(AdRequest::Builder().Build());
  Frames(1);
  Image before = RenderDevice::Current()->Capture();
  EXPECT_EQ(pixel(before, panel), (std::vector<int>{0, 0, 0}));
  Frames(40);
  Image after = RenderDevice::Current()->Capture();
  const auto soft = pixel(after, panel);
  for (int channel : soft) EXPECT_GT(channel, 200);  // a light, quiet panel
  banner.Hide();
  Frames(1);
  EXPECT_EQ(pixel(RenderDevice::Current()->Capture(), panel), (std::vector<int>{0, 0, 0}));

  auto ad = ShownInterstitial();
  // Looks 30 pixels from the centre; a control at least 90 high reaches 45 each way, so the point
  // is still on its face.
  const auto face = pixel(RenderDevice::Current()->Capture(), Centre(DesktopAds::CloseControlRect()) + Vector2{0, -30});
  for (int channel : face) EXPECT_GT(channel, 240);
}

TEST_F(AdsTest, WithoutAnAdsServiceEveryLoadFailsAndNothingIsDrawn) {
  // The desktop has no ad network: unless the stand-in is asked for, in a
  // window or headless, nothing is drawn, though every request is still made.
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    RestartEngine();
    Install(false, false, headless);
    ExpectNoAdDrawn();
  }
  // An ads backend made without the service, as the browser's is.
  RestartEngine();
  Install(false);
  Services::SetAds(std::make_unique<DesktopAds>([] { return true; }, false));
  ExpectNoAdDrawn();
}

// Asks for both loads and tries to show both views, then expects two failures, an uncovered screen
// and a black frame. Log entries must number exactly one, so call it on a freshly restarted
// engine.
void AdsTest::ExpectNoAdDrawn() {
  RenderSystem::clearColor = Color(0, 0, 0, 1);
  BannerView banner(Services::BannerAdUnitId(), AdSize::Banner(), AdPosition::Bottom);
  InterstitialAd card(Services::InterstitialAdUnitId());
  std::vector<std::string> errors;
  banner.OnAdFailedToLoad += [&](const LoadAdError& e) { errors.push_back(e.GetMessage()); };
  card.OnAdFailedToLoad += [&](const LoadAdError& e) { errors.push_back(e.GetMessage()); };
  banner.LoadAd(AdRequest::Builder().Build());
  card.LoadAd(AdRequest::Builder().Build());
  banner.Show();
  EXPECT_TRUE(errors.empty());  // answered from a later frame, as everywhere
  Frames(40);
  EXPECT_EQ(errors, (std::vector<std::string>(2, DesktopAds::kNoServiceMessage)));
  EXPECT_FALSE(banner.IsLoaded());
  card.Show();
  Frames(1);
  EXPECT_FALSE(Services::Ads().CoversScreen());
  const Image frame = RenderDevice::Current()->Capture();
  // Samples every seventh pixel both ways, 92 by 58 points here, too close together for a 320 by
  // 50 banner to slip between. One channel is enough because the placeholders are light in all
  // three.
  for (int y = 0; y < frame.height; y += 7)
    for (int x = 0; x < frame.width; x += 7) ASSERT_EQ(frame.At(x, y)[0], 0) << x << "," << y;
  EXPECT_EQ(ServiceLog::Count("ads", "banner load requested"), 1u);
  EXPECT_EQ(ServiceLog::Count("ads", "interstitial load requested"), 1u);
  EXPECT_EQ(ServiceLog::Count("ads", "banner shown"), 1u);
}
