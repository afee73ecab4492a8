/*
 * Keeps the stored volume levels, the panel's controls and the audio mixer in step. Starting up
 * pushes the stored values into the controls and the mixer; after that the setters write to mixer
 * and storage together. Muting works on the master level alone, so the music and effects levels
 * survive it.
 */
#include "game/shell/SettingsController.h"

#include "engine/audio/AudioMixer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace game {

using engine::Prefs;

void SettingsController::Awake() {
  Instance = this;
  if (!audioMixer) audioMixer = &engine::AudioMixer::Main();
}

void SettingsController::Reflect(engine::Reflector& r) {
  r.Field("music", music);
  r.Field("sFx", sFx);
  r.Field("muteToggle", muteToggle);
}

void SettingsController::Initialize() {
  audioMixer->SetFloat(Music, 0.f);
  const float storedMusic = Prefs::GetFloat("musicVolume");
  const float storedSfx = Prefs::GetFloat("SFXVolume");
  const int storedMute = Prefs::GetInt("mute");
  // A slider reports only a real change; its report applies and stores the value.
  if (music) music->SetValue(storedMusic);
  if (sFx) sFx->SetValue(storedSfx);
  if (storedMute >= 1) {
    if (muteToggle) muteToggle->SetIsOn(true);
    audioMixer->SetFloat(Master, kSilenceDb);
  } else {
    if (muteToggle) muteToggle->SetIsOn(false);
    audioMixer->SetFloat(Master, 0.f);
  }
}

void SettingsController::MuteVolume() {
  const bool on = muteToggle && muteToggle->IsOn();
  audioMixer->SetFloat(Master, on ? kSilenceDb : 0.f);
  Prefs::SetInt("mute", on ? 1 : 0);
}

// Storage keeps the raw slider value and the mixer gets the adjusted one: -50 is stored as -50 but
// plays at -80.
void SettingsController::SetMusicVolume(float volume) {
  audioMixer->SetFloat(Music, volume < kSilenceBelowDb ? kSilenceDb : volume);
  Prefs::SetFloat("musicVolume", volume);
}

void SettingsController::SetSfxVolume(float volume) {
  audioMixer->SetFloat(SFX, volume < kSilenceBelowDb ? kSilenceDb : volume);
  Prefs::SetFloat("SFXVolume", volume);
}

float SettingsController::EffectiveMusicLevel() {
  const float stored = Prefs::GetFloat("musicVolume");
  return stored < kSilenceBelowDb ? kSilenceDb : stored;
}

// With music stored at -15 the level drops to -25 and then climbs back. The way back reads storage
// again, so a slider moved during the dip decides where it ends.
void SettingsController::Duck() {
  const float m = EffectiveMusicLevel();
  engine::Ref<SettingsController> self(this);
  engine::TweenMixerFloat(*audioMixer, Music, m - kDuckDb, kDuckDownSeconds)->OnComplete([self] {
    if (self) self->NextSequence();
  });
}

void SettingsController::NextSequence() {
  engine::TweenMixerFloat(*audioMixer, Music, EffectiveMusicLevel(), kDuckBackSeconds);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::SettingsController)
