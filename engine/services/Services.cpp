#include "engine/services/Services.h"

#include "engine/render/RenderSystem.h"
#include "engine/services/DesktopAds.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/Settings.h"
#include "engine/services/WebShare.h"

namespace engine {
namespace {

struct ServiceState {
  ServicesOptions options;
  std::unique_ptr<NotificationService> notifications;
  std::unique_ptr<ShareService> share;
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<NetworkService> network;
  std::unique_ptr<AdsService> ads;
  // Bumped on every Install, so hooks of an engine that is gone do nothing.
  int generation = 0;
};

ServiceState& State() {
  static ServiceState state;
  return state;
}

void MakeDesktopBackends(ServiceState& s) {
  s.notifications = std::make_unique<DesktopNotifications>();
  s.urls = std::make_unique<DesktopUrlOpener>(!s.options.headless);
  s.network = std::make_unique<DesktopNetwork>(s.options.offline);
#ifdef __EMSCRIPTEN__
  // The browser has no ads service: every load fails quietly, no placeholder is drawn.
  s.share = std::make_unique<WebShare>();
  s.ads = std::make_unique<DesktopAds>([] { return Services::Network().IsReachable(); }, false);
#else
  s.share = std::make_unique<DesktopShare>(!s.options.headless);
  // No ad network on the desktop: a family's game shows no placeholder unless asked to.
  s.ads = std::make_unique<DesktopAds>([] { return Services::Network().IsReachable(); }, s.options.adStandIn);
#endif
}

// The notifications pointer stands for the whole set, since the backends are made together.
ServiceState& Ready() {
  ServiceState& s = State();
  // Used before Install (a tool, a test of one service): headless desktop backends.
  if (!s.notifications) MakeDesktopBackends(s);
  return s;
}

}  // namespace

void Services::Install(Engine& engine, const ServicesOptions& options) {
  ServiceState& s = State();
  s.options = options;
  // The hooks capture this number by value: after a second Install the state holds 2, and hooks
  // carrying 1 return at once.
  const int generation = ++s.generation;
  MakeDesktopBackends(s);
  // Clearing comes before the offline entry below, which would otherwise be wiped.
  ServiceLog::Clear();
  if (options.offline) ServiceLog::Record("network", "offline");

  engine.AddHook(Engine::Phase::BeginFrame, [generation] {
    ServiceState& st = State();
    if (st.generation != generation) return;
    if (st.ads) st.ads->Step();
  });
  RenderSystem::AddOverlayPass(AdsService::kOverlayOrder, [generation](RenderDevice& device) {
    ServiceState& st = State();
    if (st.generation != generation) return;
    if (st.ads) st.ads->Draw(device);
  });
  engine.AddHook(Engine::Phase::Shutdown, [generation] {
    ServiceState& st = State();
    if (st.generation != generation) return;
    if (st.ads) st.ads->ReleaseGraphics();
  });
}

NotificationService& Services::Notifications() { return *Ready().notifications; }
ShareService& Services::Share() { return *Ready().share; }
UrlOpener& Services::Urls() { return *Ready().urls; }
NetworkService& Services::Network() { return *Ready().network; }
AdsService& Services::Ads() { return *Ready().ads; }

// A null service is ignored, so Ads() keeps an object to dereference. Ready runs first; otherwise
// its first build could overwrite the new backend. Calling Install afterwards puts the desktop
// backend back.
void Services::SetAds(std::unique_ptr<AdsService> service) {
  if (service) Ready().ads = std::move(service);
}

std::string Services::BannerAdUnitId() { return Settings::GetString("ads", "bannerAdUnitId"); }
std::string Services::InterstitialAdUnitId() { return Settings::GetString("ads", "interstitialAdUnitId"); }

}  // namespace engine
