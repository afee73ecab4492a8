/*
 * Gives each game effect its own call, and all of them pass through one private routine that plays
 * the clip, notes the frame and dips the music. The component also hooks itself to the press of
 * any control, and that hook uses the noted frame to stay quiet when another effect has already
 * answered.
 */
#include "game/shell/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "game/shell/SettingsController.h"

namespace game {

void SoundManager::Reflect(engine::Reflector& r) { r.Field("src", src); }

void SoundManager::Awake() {
  Instance = this;
  engine::Ref<SoundManager> self(this);
  // This is one shared slot, so the manager that wakes last takes over the press sound.
  engine::ui::Selectable::onAnyPress = [self](engine::ui::Selectable&) {
    if (self) self->PressSound(1.f);
  };
}

void SoundManager::OnDestroy() {
  // Clears the hook only while this is still the current manager; otherwise it would silence a
  // successor that has already set its own.
  if (Instance.Get() == this) engine::ui::Selectable::onAnyPress = nullptr;
}

void SoundManager::OnAfterLoad() { LoadDefaultClips(); }

void SoundManager::LoadDefaultClips() {
  using engine::AudioClip;
  buttonSound = AudioClip::Load("Sounds/Button");
  spawnSound = AudioClip::Load("Sounds/Spawn");
  bGSound = AudioClip::Load("Sounds/Background");
  baseSound = AudioClip::Load("Sounds/Base");
  eraseSound = AudioClip::Load("Sounds/Erase");
  colorSound = AudioClip::Load("Sounds/Colour");
  cameraShutter = AudioClip::Load("Sounds/CameraShutter");
  snapSound = AudioClip::Load("Sounds/Snap");
  noSound = AudioClip::Load("Sounds/No");
  pressSound = AudioClip::Load("Sounds/Press");
}

void SoundManager::Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
  // One-shots: a new effect never cuts one that is still sounding.
  if (src && clip) src->PlayOneShot(clip, volume);
  // Noted even when there is no source or clip, so the press sound stays silent then too.
  lastPlayedFrame_ = static_cast<long>(engine::Time::frameCount);
  if (SettingsController::Instance) SettingsController::Instance->Duck();
}

void SoundManager::ButtonSound(float volume) { Play(buttonSound, volume); }
void SoundManager::SpawnSound(float volume) { Play(spawnSound, volume); }
void SoundManager::BGSound(float volume) { Play(bGSound, volume); }
void SoundManager::BaseSound(float volume) { Play(baseSound, volume); }
void SoundManager::EraseSound(float volume) { Play(eraseSound, volume); }
void SoundManager::ColorSound(float volume) { Play(colorSound, volume); }
void SoundManager::CameraShutter(float volume) { Play(cameraShutter, volume); }
void SoundManager::SnapSound(float volume) { Play(snapSound, volume); }
void SoundManager::NoSound(float volume) { Play(noSound, volume); }

void SoundManager::PressSound(float volume) {
  // This only sees effects played earlier in the frame; one that follows the press sound plays as
  // well.
  if (lastPlayedFrame_ == static_cast<long>(engine::Time::frameCount)) return;
  Play(pressSound, volume);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::SoundManager)
