// Puts sound into the engine's frame. In a window sounds play through SDL_mixer
// (one-shots on free channels, looping music on a channel of its own) and every
// channel's volume follows the mixer's gains each frame, so a mixer change is
// heard at once. Speech (a source that holds the music) holds the Music group
// down from its first frame until a moment after its last; stopping it early
// lets the music back at once. Headless (or when no sound device opens) nothing is heard, but
// the most recent plays are recorded (a ring), which is what tests and the
// scene dump read.
//
//   AudioSystem::Install(engine, headless);
//   ... AudioSource::Play() / PlayOneShot() ...
//   for (auto& p : AudioSystem::Played()) ...     // clip, group, volume, gain, time
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

/// One sound that was started.
struct PlayRecord {
  std::string clip;
  AudioGroup group = AudioGroup::SFX;
  /// The source's volume times the one-shot's scale, when it started.
  float volumeScale = 1;
  /// The mixer's gain for the group (Master included), when it started.
  float effectiveGain = 1;
  /// Game seconds when it started.
  double time = 0;
  bool loop = false;
  /// The clip's length in seconds (0 when unknown).
  double length = 0;
  /// A sound of speech, which holds the music down.
  bool holdsMusic = false;
};

/// The music loop that is playing now.
struct MusicState {
  std::string clip;
  float volumeScale = 1;
  /// The mixer's gain for Music (Master included), now.
  float effectiveGain = 1;
};

class AudioSystem {
 public:
  /// While a sound of a source that holds the music plays (Tobrik speaking), the
  /// Music group is heard this far below its level; the level itself is untouched.
  static constexpr float kMusicHeldDb = 60.f;
  /// The music goes down this fast; clips of speech open with a longer silence.
  static constexpr float kHoldDownSeconds = 0.1f;
  /// The music stays down this long after the speech has ended...
  static constexpr float kHoldAfterSeconds = 0.35f;
  /// ...and then comes back up over this time.
  static constexpr float kHoldUpSeconds = 0.3f;
  /// Resets the mixer and the record, opens the sound device (window) or the
  /// recording one (headless, or when the device cannot be opened), and adds the
  /// frame and shutdown hooks. Always succeeds; true when sound is really heard.
  static bool Install(Engine& engine, bool headless);
  /// True while sound goes to a real device.
  static bool HasSoundDevice();
  /// Bytes of decoded sound the device holds (music is streamed from its file, so it adds none).
  static size_t DecodedSoundBytes();
  /// Decoded sounds kept beyond this are let go of, the longest unplayed first
  /// (never one that is playing), and decoded again when next played.
  static constexpr size_t kDecodedSoundBudget = size_t{8} << 20;

  /// Starts a sound of `owner` (an AudioSource, or null); its voice id, 0 when
  /// nothing could start. Looping Music replaces the music that was playing.
  static uint32_t Start(const std::shared_ptr<const AudioClip>& clip, AudioGroup group, float volumeScale, bool loop,
                        ObjectId owner, bool followsOwnerVolume, bool holdsMusic = false);
  static void Stop(uint32_t voice);
  /// Stops every sound started by `owner`.
  static void StopAll(ObjectId owner);
  static bool IsPlaying(uint32_t voice);
  /// Sounds playing now.
  static int PlayingCount();

  /// Sounds kept in the record at most; older ones fall out.
  static constexpr size_t kKeptPlays = 2000;
  /// The most recent sounds started since Install (or ClearPlayed), in order.
  static const std::deque<PlayRecord>& Played();
  /// How many sounds fell out of the record.
  static size_t PlayedDropped();
  static void ClearPlayed();
  /// The looping music playing now, if any.
  static std::optional<MusicState> CurrentMusic();

  /// Holds every sound where it is (the window is away) or lets them go on.
  /// Sounds started while held wait too.
  static void SetPaused(bool paused);
  static bool Paused();

  /// Moves the music's hold, applies the mixer's gains and drops finished sounds (the frame hook).
  static void Update();
};

}  // namespace engine
