// The device services of the running game: notifications, share, web
// addresses (the store page), network state and ads. Each sits behind a small
// interface; Install puts in the desktop backends (an Android build makes its
// own there, touching nothing else). Every request is recorded in the
// ServiceLog.
//
//   Services::Install(engine, {.headless = true, .offline = options.offline});
//   Services::Urls().OpenURL(StorePage::Url());
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/services/Ads.h"
#include "engine/services/Network.h"
#include "engine/services/Notifications.h"
#include "engine/services/Share.h"
#include "engine/services/UrlOpener.h"

namespace engine {

struct ServicesOptions {
  /// No window: nothing is opened on the desktop, requests are only recorded.
  bool headless = true;
  /// As if there were no network (the command line's --offline).
  bool offline = false;
  /// The desktop has no ad network: without this every ad load fails and nothing
  /// is drawn, as in the browser. With it, the ads stand-in loads and draws its
  /// marked placeholders (for trying the ad flow; the command line's --ad-stand-in).
  bool adStandIn = false;
};

class Services {
 public:
  /// Makes the desktop backends, clears the ServiceLog and adds the frame hook
  /// (ad answers, the interstitial's close control) and the ads' overlay pass.
  /// Install it after the render system, so it reads this frame's touches.
  static void Install(Engine& engine, const ServicesOptions& options);

  static NotificationService& Notifications();
  static ShareService& Share();
  static UrlOpener& Urls();
  static NetworkService& Network();
  static AdsService& Ads();

  /// Another ads backend (a test's), replacing the desktop one.
  static void SetAds(std::unique_ptr<AdsService> service);

  /// The ad unit ids from assets/Settings/ads.json.
  static std::string BannerAdUnitId();
  static std::string InterstitialAdUnitId();
};

}  // namespace engine
