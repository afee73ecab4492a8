// Plays the game's short sound effects as one-shots on one source; every effect
// also ducks the music for a moment.
#pragma once

#include <memory>

#include "engine/core/Core.h"

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game {

class SoundManager final : public engine::Component {
  ZV_COMPONENT(SoundManager)
 public:
  static inline engine::Ref<SoundManager> Instance;

  engine::Ref<engine::AudioSource> src;
  std::shared_ptr<const engine::AudioClip> buttonSound, spawnSound, bGSound, baseSound, eraseSound, colorSound,
      cameraShutter;
  /// The answers to the child's actions: a part clicks into place, a part that
  /// does not fit, and the press of any control.
  std::shared_ptr<const engine::AudioClip> snapSound, noSound, pressSound;

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;
  void OnAfterLoad() override;

  void ButtonSound(float volume);
  void SpawnSound(float volume);
  void BGSound(float volume);
  void BaseSound(float volume);
  void EraseSound(float volume);
  void ColorSound(float volume);
  void CameraShutter(float volume);
  void SnapSound(float volume);
  void NoSound(float volume);
  /// The press of a control, unless the press already made its own sound this frame.
  void PressSound(float volume);

  /// Loads the clips from assets/Sounds by their usual names.
  void LoadDefaultClips();

 private:
  void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume);
  long lastPlayedFrame_ = -1;
};

}  // namespace game
