// The engine's mixer: three groups, Music and SFX routed through Master, each
// with a volume in decibels that scripts set by the name of its exposed
// parameter ("Master Volume", "Music Volume", "SFX Volume"). A group can also be
// held down for a while (the music while Tobrik speaks) on top of its volume, so
// the settings and the effects' dip keep writing the volume as they always do.
//
//   AudioMixer::Main().SetFloat("Music Volume", -6.f);   // about half as loud
//   float gain = AudioMixer::Main().EffectiveGain(AudioGroup::Music);
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class AudioGroup { Master, Music, SFX };

/// The group's name as templates and dumps write it ("Master", "Music", "SFX").
std::string_view AudioGroupName(AudioGroup group);

class AudioMixer {
 public:
  /// At or below this a group is silent.
  static constexpr float kSilenceDb = -80.f;
  /// Above this a group is not made any louder (keeps ears and speakers safe).
  static constexpr float kMaxDb = 20.f;

  /// The engine's mixer; AudioSystem::Install sets it back to 0 dB everywhere.
  static AudioMixer& Main();

  /// Sets an exposed parameter; false (and one log line) for an unknown name or
  /// a value that is not a number.
  bool SetFloat(std::string_view name, float decibels);
  /// Reads an exposed parameter; false for an unknown name (`out` is untouched).
  bool GetFloat(std::string_view name, float& out) const;
  /// Every exposed parameter with its value in decibels, in group order.
  std::vector<std::pair<std::string, float>> ExposedParameters() const;

  /// Holds the group this many decibels (0 or less) below its volume; 0 lets it go.
  void SetHeld(AudioGroup group, float decibels);
  /// How far the group is held below its volume now (0 when it is not).
  float Held(AudioGroup group) const;

  /// The group's own gain (its volume and its hold), not counting the groups it is routed through.
  float Gain(AudioGroup group) const;
  /// The gain a sound in the group is played at: its gain times Master's.
  float EffectiveGain(AudioGroup group) const;
  /// Every group back to 0 dB, and nothing held.
  void Reset();

  /// 10^(dB/20); 0 at or below kSilenceDb.
  static float DecibelsToGain(float decibels);

 private:
  std::array<float, 3> decibels_{};
  std::array<float, 3> held_{};
};

}  // namespace engine
