/*
 * Tells the preference store which value kind to expect under each listed key.
 */
#include "engine/core/Prefs.h"
#include "game/build/FirstPlay.h"
#include "game/scenes/Scenes.h"
#include "game/shell/ParentalGatePro.h"
#include "game/shell/RatingSystem.h"

namespace game {

void ExpectPreferenceKinds() {
  using Kind = engine::Prefs::Kind;
  for (const char* key : {kTutorialKey, "mute", ParentalGatePro::kAgreeKey, RatingSystem::kCounterKey})
    engine::Prefs::Expect(key, Kind::Int);
  // These names are literals, unlike the class constants above, so renaming a key means editing it
  // here.
  for (const char* key : {"musicVolume", "SFXVolume"}) engine::Prefs::Expect(key, Kind::Float);
}

}  // namespace game
