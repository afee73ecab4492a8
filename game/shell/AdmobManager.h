// The banner and interstitial ads. Lives through scene changes; loads both ads
// at start and keeps the banner hidden until the build scene asks for it.
#pragma once

#include <memory>

#include "engine/core/Core.h"

namespace engine {
class BannerView;
class InterstitialAd;
struct LoadAdError;
}  // namespace engine

namespace game {

class AdmobManager final : public engine::Component {
  ZV_COMPONENT(AdmobManager)
 public:
  static inline engine::Ref<AdmobManager> Instance;

  /// The run's one manager, made on its own object when there is none yet. Every
  /// scene asks for it before making anything else: its start step then runs
  /// first, so the banner exists when the build hub's start asks for it.
  static AdmobManager* ForThisRun();

  std::shared_ptr<engine::BannerView> bannerView;
  std::shared_ptr<engine::InterstitialAd> interstitial;

  AdmobManager() = default;
  /// A copy has no ads of its own until it starts.
  AdmobManager(const AdmobManager& other) : engine::Component(other) {}
  ~AdmobManager() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowBannerAd();
  void HideBannerAd();
  void InterstitialShow();
  void RequestBanner();
  void RequestInterstitial();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const engine::LoadAdError& error);
  void HandleOnAdOpening();
  void HandleOnAdOpened();
  void HandleOnAdClosed();
};

}  // namespace game
