#include "game/shell/AdmobManager.h"

#include "engine/services/Ads.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"

namespace game {

AdmobManager::~AdmobManager() = default;

void AdmobManager::Awake() {
  Instance = this;
  engine::World::Current().DontDestroyOnLoad(Owner());
}

void AdmobManager::Start() {
  engine::Services::Ads().Initialize([] {});
  RequestBanner();
  RequestInterstitial();
}

void AdmobManager::OnDestroy() {
  if (bannerView) bannerView->Destroy();
  if (interstitial) interstitial->Destroy();
}

void AdmobManager::RequestBanner() {
  // The unit ids are per-build settings, not part of the code.
  const std::string id = engine::Services::BannerAdUnitId();
  bannerView = std::make_shared<engine::BannerView>(id, engine::AdSize::Banner(), engine::AdPosition::Bottom);
  engine::Ref<AdmobManager> self(this);
  bannerView->OnAdLoaded += [self] {
    if (self) self->HandleOnAdLoaded();
  };
  bannerView->OnAdFailedToLoad += [self](const engine::LoadAdError& e) {
    if (self) self->HandleOnAdFailedToLoad(e);
  };
  bannerView->OnAdOpening += [self] {
    if (self) self->HandleOnAdOpened();
  };
  bannerView->OnAdClosed += [self] {
    if (self) self->HandleOnAdClosed();
  };
  bannerView->LoadAd(engine::AdRequest::Builder().Build());
}

void AdmobManager::RequestInterstitial() {
  const std::string id = engine::Services::InterstitialAdUnitId();
  interstitial = std::make_shared<engine::InterstitialAd>(id);
  interstitial->LoadAd(engine::AdRequest::Builder().Build());
  engine::Ref<AdmobManager> self(this);
  interstitial->OnAdLoaded += [self] {
    if (self) self->HandleOnAdLoaded();
  };
  interstitial->OnAdFailedToLoad += [self](const engine::LoadAdError& e) {
    if (self) self->HandleOnAdFailedToLoad(e);
  };
  interstitial->OnAdOpening += [self] {
    if (self) self->HandleOnAdOpening();
  };
  interstitial->OnAdClosed += [self] {
    if (self) self->HandleOnAdClosed();
  };
}

void AdmobManager::ShowBannerAd() {
  if (bannerView) bannerView->Show();
}

void AdmobManager::HideBannerAd() {
  if (bannerView) bannerView->Hide();
}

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
