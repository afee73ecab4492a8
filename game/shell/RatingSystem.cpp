/*
 * Counts down a stored number and shows the rating panel once it is used up. A delayed routine
 * hides the panel, seeds the counter on first use and then takes one step of the countdown, while
 * the panel's buttons hide it and store a new count.
 */
#include "game/shell/RatingSystem.h"

#include "engine/services/Services.h"

namespace game {

using engine::Log;
using engine::Prefs;

void RatingSystem::Reflect(engine::Reflector& r) {
  r.Field("ratingPanel", ratingPanel);
  r.Field("googleAppId", googleAppId);
  r.Field("appleAppId", appleAppId);
  r.Field("initialCount", initialCount);
  r.Field("remindlaterCount", remindlaterCount);
}

engine::Routine RatingSystem::RateUs() {
  co_await engine::WaitForSeconds{kDelaySeconds};
  if (googleAppId.empty()) Log::Error("Rating System: Please set up google app id");
  if (ratingPanel) ratingPanel->SetActive(false);
  if (!Prefs::HasKey(kCounterKey)) Prefs::SetInt(kCounterKey, initialCount);
  ActivateAPI();
}

void RatingSystem::ActivateAPI() {
  if (!engine::Services::Network().IsReachable()) return;
  if (CanShowRatingPanel() && ratingPanel) ratingPanel->SetActive(true);
}

bool RatingSystem::CanShowRatingPanel() {
  // With a count of 3, two calls store 2 and 1 and the third returns true. That last call stores
  // nothing, so the panel stays due until a button writes a new count.
  const int next = Prefs::GetInt(kCounterKey) - 1;
  if (next < 1) return true;
  Prefs::SetInt(kCounterKey, next);
  return false;
}

void RatingSystem::LaterButton() {
  Prefs::SetInt(kCounterKey, remindlaterCount);
  if (ratingPanel) ratingPanel->SetActive(false);
}

void RatingSystem::RateButton() {
  if (engine::UrlOpener::IsWebAddress(googleAppId)) {
    Prefs::SetInt(kCounterKey, kRatedCount);
    engine::Services::Urls().OpenURL(googleAppId);
  } else {
    // Nothing but a web page leaves the game; with no page to rate on, ask again later.
    Log::Error("Rating System: the store address \"" + googleAppId + "\" is not an http(s) address; nothing opened.");
    Prefs::SetInt(kCounterKey, remindlaterCount);
  }
  if (ratingPanel) ratingPanel->SetActive(false);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::RatingSystem)
