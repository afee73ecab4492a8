/*
 * Puts the banner and interstitial views on top of the ads backend that the services hold. Each
 * view asks it for a slot while being built, passes loads and shows on to that slot, and hears
 * back through listener callbacks that raise the view's events. With no slot, or after Destroy, a
 * view's calls do nothing and IsLoaded is false.
 */
#include "engine/services/Ads.h"

#include "engine/services/Services.h"

namespace engine {
namespace {

template <class View>
std::shared_ptr<AdSlot> MakeSlot(View* view, AdFormat format, const std::string& adUnitId, AdSize size,
                                 AdPosition position) {
  auto slot = Services::Ads().CreateSlot(format, adUnitId, size, position);
  if (!slot) return nullptr;
  slot->listener.loaded = [view] { view->OnAdLoaded.Invoke(); };
  slot->listener.failed = [view](const LoadAdError& e) { view->OnAdFailedToLoad.Invoke(e); };
  slot->listener.opening = [view] { view->OnAdOpening.Invoke(); };
  slot->listener.closed = [view] { view->OnAdClosed.Invoke(); };
  return slot;
}

// The callbacks hold a bare pointer to the view, so they are emptied in case something else still
// holds the slot. A second call finds null and returns, so the destructor can follow an explicit
// Destroy.
void Release(std::shared_ptr<AdSlot>& slot) {
  if (!slot) return;
  slot->Destroy();
  slot->listener = {};
  slot.reset();
}

}  // namespace

BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position)
    : slot_(MakeSlot(this, AdFormat::Banner, adUnitId, size, position)) {}
BannerView::~BannerView() { Release(slot_); }
void BannerView::LoadAd(const AdRequest& request) {
  if (slot_) slot_->Load(request);
}
void BannerView::Show() {
  if (slot_) slot_->Show();
}
void BannerView::Hide() {
  if (slot_) slot_->Hide();
}
void BannerView::Destroy() { Release(slot_); }
bool BannerView::IsLoaded() const { return slot_ && slot_->IsLoaded(); }

InterstitialAd::InterstitialAd(const std::string& adUnitId)
    : slot_(MakeSlot(this, AdFormat::Interstitial, adUnitId, AdSize{}, AdPosition::Top)) {}
InterstitialAd::~InterstitialAd() { Release(slot_); }
void InterstitialAd::LoadAd(const AdRequest& request) {
  if (slot_) slot_->Load(request);
}
bool InterstitialAd::IsLoaded() const { return slot_ && slot_->IsLoaded(); }
void InterstitialAd::Show() {
  if (slot_) slot_->Show();
}
void InterstitialAd::Destroy() { Release(slot_); }

}  // namespace engine
