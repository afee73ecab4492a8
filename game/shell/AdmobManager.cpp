/*
 * Creates the run's banner and interstitial, passes their events to one component and shows them
 * on request. ForThisRun supplies the component, Awake makes it the shared instance that outlives
 * scenes, and Start requests both ads. After that, callers use the show and hide methods, which do
 * nothing while the ad they need is absent.
 */
#include "game/shell/AdmobManager.h"

#include "engine/services/Ads.h"
#include "engine/services/Services.h"

namespace game {

AdmobManager::~AdmobManager() = default;

AdmobManager* AdmobManager::ForThisRun() {
  if (Instance) return Instance.Get();
  return engine::GameObject::Create("Ads")->AddComponent<AdmobManager>();
}

// Instance is set here so that later ForThisRun calls find this component instead of creating a
// second "Ads" object.
void AdmobManager::Awake() {
  Instance = this;
  engine::World::Current().DontDestroyOnLoad(Owner());
}

void AdmobManager::Start() {
  // The completion callback is empty: both requests below are issued without waiting for it.
  engine::Services::Ads().Initialize([] {});
  RequestBanner();
  RequestInterstitial();
}

void AdmobManager::OnDestroy() {
  if (bannerView) bannerView->Destroy();
  if (interstitial) interstitial->Destroy();
}

namespace {

/// Loaded, failed, opening and closed, in that order, for either kind of ad.
template <class Ad>
void Listen(Ad& ad, engine::Ref<AdmobManager> self, void (AdmobManager::*opening)()) {
  // Each handler holds a Ref rather than a bare pointer, so an event that arrives after the
  // component is gone is dropped.
  ad.OnAdLoaded += [self] {
    if (self) self->HandleOnAdLoaded();
  };
  ad.OnAdFailedToLoad += [self](const engine::LoadAdError& e) {
    if (self) self->HandleOnAdFailedToLoad(e);
  };
  // The opening handler is a parameter because it is the one step that differs between the two
  // kinds of ad.
  ad.OnAdOpening += [self, opening] {
    if (self) (self.Get()->*opening)();
  };
  ad.OnAdClosed += [self] {
    if (self) self->HandleOnAdClosed();
  };
}

}  // namespace

void AdmobManager::RequestBanner() {
  // The unit ids are per-build settings, not part of the code.
  bannerView = std::make_shared<engine::BannerView>(engine::Services::BannerAdUnitId(), engine::AdSize::Banner(),
                                                    engine::AdPosition::Bottom);
  Listen(*bannerView, this, &AdmobManager::HandleOnAdOpened);
  bannerView->LoadAd(engine::AdRequest::Builder().Build());
}

void AdmobManager::RequestInterstitial() {
  interstitial = std::make_shared<engine::InterstitialAd>(engine::Services::InterstitialAdUnitId());
  interstitial->LoadAd(engine::AdRequest::Builder().Build());
  Listen(*interstitial, this, &AdmobManager::HandleOnAdOpening);
}

void AdmobManager::ShowBannerAd() {
  if (bannerView) bannerView->Show();
}

void AdmobManager::HideBannerAd() {
  if (bannerView) bannerView->Hide();
}

// An interstitial that has not finished loading is skipped, not queued, so the caller carries on
// without an ad.
void AdmobManager::InterstitialShow() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdmobManager::HandleOnAdLoaded() { HideBannerAd(); }

void AdmobManager::HandleOnAdFailedToLoad(const engine::LoadAdError& error) {
  engine::Log::Info("HandleFailedToReceiveAd event received with message: " + error.GetMessage());
}

void AdmobManager::HandleOnAdOpening() { engine::Log::Info("HandleAdOpening event received"); }
void AdmobManager::HandleOnAdOpened() { engine::Log::Info("HandleAdOpened event received"); }
void AdmobManager::HandleOnAdClosed() { engine::Log::Info("HandleAdClosed event received"); }

}  // namespace game

ZV_REGISTER_COMPONENT(game::AdmobManager)
