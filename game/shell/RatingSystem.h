// Now and then asks the grown-up to rate the game in the store: three minutes
// into a scene it counts down "counter" (only with a network) and shows the
// rating panel when the count is used up.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/services/UrlOpener.h"

namespace game {

class RatingSystem final : public engine::Component {
  ZV_COMPONENT(RatingSystem)
 public:
  static constexpr const char* kCounterKey = "counter";
  static constexpr float kDelaySeconds = 180.f;
  static constexpr int kRatedCount = 100;

  engine::Ref<engine::GameObject> ratingPanel;
  /// The store page opened by the rate control: a full web address.
  std::string googleAppId = engine::StorePage::Url();
  /// The iOS store page; kept for the iOS build, read by nothing here.
  std::string appleAppId;
  int initialCount = 3;
  int remindlaterCount = 5;

  void Start() override { StartRoutine(RateUs()); }
  void Reflect(engine::Reflector& r) override;

  engine::Routine RateUs();
  void ActivateAPI();
  bool CanShowRatingPanel();
  void LaterButton();
  /// Opens the store page, only when it is an http(s) address.
  void RateButton();
};

}  // namespace game
