// The desktop stand-in for the mobile-ads library: loads finish (or, with no
// network, fail) a moment after the request, delivered from the frame; the
// banner and the interstitial are drawn as plain marked placeholders above the
// UI, with the UI toolkit's painter and fonts. The interstitial closes with a
// tap on its large close control. Made without the service (the desktop's and
// the browser's default: there is no ad network) every load fails and nothing
// is drawn; the requests are recorded all the same.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/services/Ads.h"

namespace engine {

class DesktopAds final : public AdsService {
 public:
  /// Game seconds between a request and its answer.
  static constexpr double kLoadSeconds = 0.5;
  static constexpr const char* kOfflineMessage = "No network connection: the ad could not be loaded.";
  /// Where there is no ads service at all (the browser build).
  static constexpr const char* kNoServiceMessage = "There is no ads service here: no ad is shown.";
  /// The close control is at least this many pixels across (a child's fingertip).
  static constexpr int kMinCloseControlPixels = 96;

  /// `reachable` tells whether a load can succeed at the moment it is asked for.
  /// Without `serviceAvailable` every load fails, so nothing is ever drawn.
  explicit DesktopAds(std::function<bool()> reachable, bool serviceAvailable = true);
  ~DesktopAds() override;

  void Initialize(std::function<void()> onInitialized) override;
  std::shared_ptr<AdSlot> CreateSlot(AdFormat format, const std::string& adUnitId, AdSize size,
                                     AdPosition position) override;
  bool CoversScreen() const override;

  /// A tap on the close control closes the interstitial, and answers that are
  /// due are delivered.
  void Step() override;
  /// Draws the shown banners and the interstitial card.
  void Draw(RenderDevice& device) override;
  void ReleaseGraphics() override;

  /// Where a banner of `size` sits on the current screen, in pixels.
  static RectInt BannerRect(AdSize size, AdPosition position);
  /// Where the interstitial's close control sits on the current screen.
  static RectInt CloseControlRect();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
