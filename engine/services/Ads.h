// Advertising, shaped like the mobile-ads library the Android build will use:
// a banner view and an interstitial, each loaded with a request, with events
// for loaded, failed, opening and closed. Events always arrive on the main
// thread from the engine's frame, never from inside the call that caused them.
//
//   auto banner = std::make_unique<BannerView>(id, AdSize::Banner(), AdPosition::Bottom);
//   banner->OnAdLoaded += [] { ... };
//   banner->LoadAd(AdRequest::Builder().Build());
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An ad's size in density-independent pixels (px = dp * Screen::dpi / 160).
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };
enum class AdFormat { Banner, Interstitial };

/// What an ad is asked for with; nothing to set yet.
struct AdRequest {
  class Builder {
   public:
    AdRequest Build() const { return {}; }
  };
};

struct LoadAdError {
  std::string message;
  const std::string& GetMessage() const { return message; }
};

/// A list of handlers, called in the order added.
template <class... Args>
class AdEvent {
 public:
  AdEvent& operator+=(std::function<void(Args...)> handler) {
    handlers_.push_back(std::move(handler));
    return *this;
  }
  void Invoke(Args... args) const {
    // A handler may add another; walk a copy.
    auto handlers = handlers_;
    for (auto& h : handlers)
      if (h) h(args...);
  }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<std::function<void(Args...)>> handlers_;
};

/// One ad as the backend sees it. The view sets `listener`; the backend calls it
/// from the frame only while the slot is not destroyed.
class AdSlot {
 public:
  struct Listener {
    std::function<void()> loaded;
    std::function<void(const LoadAdError&)> failed;
    std::function<void()> opening;
    std::function<void()> closed;
  };
  virtual ~AdSlot() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual bool IsLoaded() const = 0;
  Listener listener;
};

class RenderDevice;

/// The ads backend: the desktop placeholder here, the mobile-ads library on Android.
/// The engine calls its frame and drawing hooks; a backend whose ads the platform
/// draws itself leaves them empty.
class AdsService {
 public:
  /// The ads' drawing pass comes after every other, the UI's included.
  static constexpr int kOverlayOrder = 1'000'000;

  virtual ~AdsService() = default;
  /// Once a frame, after input and before the game's steps: answers that are due,
  /// touches on a full-screen ad.
  virtual void Step() {}
  /// Draws the ads over the game, the UI included.
  virtual void Draw(RenderDevice& device) { (void)device; }
  /// The drawing device is going away: forget what was made on it.
  virtual void ReleaseGraphics() {}
  /// Starts the library; `onInitialized` runs from a later frame.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual std::shared_ptr<AdSlot> CreateSlot(AdFormat format, const std::string& adUnitId, AdSize size,
                                             AdPosition position) = 0;
  /// True while a full-screen ad covers the game (it takes every touch).
  virtual bool CoversScreen() const = 0;
};

/// A banner at the edge of the screen. Not copyable: its events refer to it.
class BannerView {
 public:
  BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  /// Removes the banner; afterwards the view does nothing and raises nothing.
  void Destroy();
  bool IsLoaded() const;

  AdEvent<> OnAdLoaded;
  AdEvent<const LoadAdError&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;

 private:
  std::shared_ptr<AdSlot> slot_;
};

/// A full-screen ad shown between activities. Each load shows once.
class InterstitialAd {
 public:
  explicit InterstitialAd(const std::string& adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  void LoadAd(const AdRequest& request);
  /// True once loaded and until shown.
  bool IsLoaded() const;
  /// Shows it if loaded (and uses it up); a log line otherwise.
  void Show();
  void Destroy();

  AdEvent<> OnAdLoaded;
  AdEvent<const LoadAdError&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;

 private:
  std::shared_ptr<AdSlot> slot_;
};

}  // namespace engine
