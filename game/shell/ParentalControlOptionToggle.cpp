/*
 * Plays a click and shows or hides the options panel to match the toggle; a missing toggle counts
 * as off.
 */
#include "game/shell/ParentalControlOptionToggle.h"

#include "engine/ui/Toggle.h"
#include "game/shell/SoundManager.h"

namespace game {

void ParentalControlOptionToggle::Reflect(engine::Reflector& r) {
  r.Field("toggle", toggle);
  r.Field("options", options);
  r.Field("sound", sound);
}

void ParentalControlOptionToggle::Option() {
  // A sound manager assigned to this component takes precedence over the shared one.
  SoundManager* s = sound ? sound.Get() : SoundManager::Instance.Get();
  if (s) s->ButtonSound(1);
  if (options) options->SetActive(toggle && toggle->IsOn());
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::ParentalControlOptionToggle)
