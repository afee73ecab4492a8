/*
 * Keeps each group's volume and temporary hold in decibels and turns them into the linear gain a
 * sound is played at. The two are stored apart and added only when a gain is asked for, so letting
 * go of a hold brings back the volume last set. Both arrays are indexed by the AudioGroup value.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The order must match AudioGroup: a name's position here picks the slot that Gain reads by group.
constexpr std::array<std::string_view, 3> kParameterNames = {"Master Volume", "Music Volume", "SFX Volume"};

int ParameterIndex(std::string_view name) {
  for (size_t i = 0; i < kParameterNames.size(); ++i)
    if (kParameterNames[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::string_view AudioGroupName(AudioGroup group) {
  switch (group) {
    case AudioGroup::Master: return "Master";
    case AudioGroup::Music: return "Music";
    case AudioGroup::SFX: return "SFX";
  }
  return "SFX";
}

AudioMixer& AudioMixer::Main() {
  static AudioMixer mixer;
  return mixer;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  const int index = ParameterIndex(name);
  if (index < 0) {
    Log::Error("The mixer has no parameter \"" + std::string(name) + "\"; nothing changes.");
    return false;
  }
  if (!std::isfinite(decibels)) {
    Log::Error("The mixer parameter \"" + std::string(name) + "\" was given a value that is not a number; it stays as it was.");
    return false;
  }
  decibels_[static_cast<size_t>(index)] = decibels;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& out) const {
  const int index = ParameterIndex(name);
  if (index < 0) return false;
  out = decibels_[static_cast<size_t>(index)];
  return true;
}

std::vector<std::pair<std::string, float>> AudioMixer::ExposedParameters() const {
  std::vector<std::pair<std::string, float>> out;
  for (size_t i = 0; i < kParameterNames.size(); ++i) out.emplace_back(std::string(kParameterNames[i]), decibels_[i]);
  return out;
}

void AudioMixer::SetHeld(AudioGroup group, float decibels) {
  // Infinity or NaN lets go of the hold, and a positive value becomes 0, so a hold never makes a
  // group louder.
  held_[static_cast<size_t>(group)] = std::isfinite(decibels) ? std::min(decibels, 0.f) : 0.f;
}

float AudioMixer::Held(AudioGroup group) const { return held_[static_cast<size_t>(group)]; }

float AudioMixer::Gain(AudioGroup group) const {
  const auto i = static_cast<size_t>(group);
  // Adding decibels multiplies gains: a volume of -6 with a hold of -12 gives -18 dB, a gain of
  // about 0.126.
  return DecibelsToGain(decibels_[i] + held_[i]);
}

float AudioMixer::EffectiveGain(AudioGroup group) const {
  const float own = Gain(group);
  return group == AudioGroup::Master ? own : own * Gain(AudioGroup::Master);
}

void AudioMixer::Reset() {
  decibels_.fill(0.f);
  held_.fill(0.f);
}

float AudioMixer::DecibelsToGain(float decibels) {
  // Written as a negated test so that NaN also ends in silence.
  if (!(decibels > kSilenceDb)) return 0.f;
  if (decibels > kMaxDb) decibels = kMaxDb;
  return std::pow(10.f, decibels / 20.f);
}

}  // namespace engine
