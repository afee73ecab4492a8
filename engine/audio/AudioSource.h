// A component that plays clips: one main sound (Play/Stop, may loop) and any
// number of overlapping one-shots. Its sounds go to the Music or SFX group of
// the mixer.
//
// Template fields: "clip" ("Folder/Name"), "volume", "loop", "playOnAwake",
// "output" ("Music" or "SFX"), "holdsMusic".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource final : public Component {
  ZV_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  /// A copy plays nothing yet: the original's sounds stay the original's.
  AudioSource(const AudioSource& other);

  std::shared_ptr<const AudioClip> clip;
  /// 0..1, multiplied into every sound of the source while it plays.
  float volume = 1;
  bool loop = false;
  /// Play the clip each time the source becomes active.
  bool playOnAwake = true;
  AudioGroup outputGroup = AudioGroup::SFX;
  /// Its sounds are speech: while one plays the music is held down (AudioSystem::kMusicHeldDb).
  bool holdsMusic = false;

  /// Starts the clip from the beginning (stopping the source's main sound).
  void Play();
  /// Stops the main sound and every one-shot of this source.
  void Stop();
  /// Plays `oneShot` over whatever is playing; never stops another sound.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
  /// True while the main sound plays.
  bool IsPlaying() const;

  void Reflect(Reflector& r) override;
  void OnAfterLoad() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string clipPath_;
  uint32_t voice_ = 0;
};

}  // namespace engine
