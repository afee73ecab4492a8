/*
 * Turns a component's settings into sounds started in AudioSystem, each tagged with the
 * component's Id() so that they can be stopped together. Only the main sound's voice number is
 * kept; one-shots are reached through the owner alone. The clip is stored as a path, which
 * OnAfterLoad must turn into a clip before OnEnable can play it.
 */
#include "engine/audio/AudioSource.h"

#include <array>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

ZV_REGISTER_COMPONENT(engine::AudioSource)

namespace engine {
namespace {
constexpr std::array<std::string_view, 3> kGroupNames = {"Master", "Music", "SFX"};
}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      outputGroup(other.outputGroup),
      holdsMusic(other.holdsMusic),
      clipPath_(other.clipPath_) {}

void AudioSource::Play() {
  Stop();
  if (!clip) {
    Log::Error("The audio source on \"" + (Owner() ? Owner()->name : std::string("?")) +
               "\" has no clip to play.");
    return;
  }
  // The scale is 1 because AudioSystem follows this source's volume while the sound plays; passing
  // volume here too would turn 0.5 into 0.25.
  voice_ = AudioSystem::Start(clip, outputGroup, 1.f, loop, Id(), true, holdsMusic);
}

void AudioSource::Stop() {
  AudioSystem::StopAll(Id());
  voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Error("PlayOneShot on \"" + (Owner() ? Owner()->name : std::string("?")) + "\" was given no clip.");
    return;
  }
  AudioSystem::Start(oneShot, outputGroup, volumeScale, false, Id(), true, holdsMusic);
}

// voice_ keeps its number after the sound ends by itself, so AudioSystem has to confirm it.
bool AudioSource::IsPlaying() const { return voice_ != 0 && AudioSystem::IsPlaying(voice_); }

void AudioSource::Reflect(Reflector& r) {
  if (clip) clipPath_ = clip->Name();
  r.Field("clip", clipPath_);
  r.Field("volume", volume);
  r.Field("loop", loop);
  r.Field("playOnAwake", playOnAwake);
  r.Enum("output", outputGroup, kGroupNames);
  r.Field("holdsMusic", holdsMusic);
}

void AudioSource::OnAfterLoad() {
  clip = clipPath_.empty() ? nullptr : AudioClip::Load(clipPath_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
