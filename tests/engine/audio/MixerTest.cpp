/*
 * Checks how the mixer turns a decibel setting into a linear gain, how the group gains combine
 * through Master, and which names and values it refuses. Parameters are set by their exposed
 * names, such as "SFX Volume", while gains are read back by AudioGroup. Each test, and each case
 * of the decibel table, builds its own AudioMixer, so no setting carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(MixerTest, DecibelsBecomeGainAndSilenceBelowMinusEighty) {
  struct Case {
    float db;
    float gain;
  };
  // The gain is 10^(dB/20), so -20 gives 0.1 and -6.0206 gives about 0.5. The cut-off includes its
  // own value: -79.9 still gives about 1.012e-4, but -80 is already 0.
  const Case cases[] = {{0.f, 1.f},   {-6.0206f, 0.5f}, {-20.f, 0.1f},         {6.0206f, 2.f},
                        {-79.9f, 1.012e-4f}, {-80.f, 0.f},   {-80.0001f, 0.f}, {-200.f, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db);
    AudioMixer mixer;
    ASSERT_TRUE(mixer.SetFloat("SFX Volume", c.db));
    // The tolerance is a thousandth of the expected gain, so it shrinks to 0 for the silent cases
    // and those must give exactly 0.
    EXPECT_NEAR(mixer.Gain(AudioGroup::SFX), c.gain, c.gain * 1e-3f);
    // Master is still at 0 dB, a factor of 1, so the effective gain equals the group's own.
    EXPECT_NEAR(mixer.EffectiveGain(AudioGroup::SFX), c.gain, c.gain * 1e-3f);
  }
}

TEST(MixerTest, MusicAndSfxAreRoutedThroughMaster) {
  AudioMixer mixer;
  ASSERT_TRUE(mixer.SetFloat("Master Volume", -6.0206f));
  ASSERT_TRUE(mixer.SetFloat("SFX Volume", -6.0206f));
  // The factors multiply: 0.5 for Master times 0.5 for SFX is 0.25. Music, left at 0 dB, gets
  // Master's 0.5 alone.
  EXPECT_NEAR(mixer.EffectiveGain(AudioGroup::SFX), 0.25f, 1e-4f);
  EXPECT_NEAR(mixer.EffectiveGain(AudioGroup::Music), 0.5f, 1e-4f);
  EXPECT_NEAR(mixer.EffectiveGain(AudioGroup::Master), 0.5f, 1e-4f);

  ASSERT_TRUE(mixer.SetFloat("Master Volume", -80.f));
  EXPECT_EQ(mixer.EffectiveGain(AudioGroup::Music), 0.f);
  EXPECT_EQ(mixer.EffectiveGain(AudioGroup::SFX), 0.f);
  // Master's silence does not overwrite the groups' own settings.
  float sfx = 0;
  ASSERT_TRUE(mixer.GetFloat("SFX Volume", sfx));
  EXPECT_FLOAT_EQ(sfx, -6.0206f);
}

TEST(MixerTest, UnknownNamesAndNonNumbersAreRefused) {
  AudioMixer mixer;
  ASSERT_TRUE(mixer.SetFloat("Music Volume", -10.f));
  // Names must match exactly: other case, a missing " Volume" and a trailing space are all
  // refused.
  for (const char* name : {"", "Voice Volume", "music volume", "Music", "Music Volume "}) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat(name, -3.f));
    EXPECT_EQ(log.Texts().size(), 1u);
    // 42 is a marker that shows a failed read leaves the caller's variable alone.
    float out = 42.f;
    EXPECT_FALSE(mixer.GetFloat(name, out));
    EXPECT_EQ(out, 42.f);
  }
  // NaN is refused even under a valid name, and the -10 set before must stay.
  EXPECT_FALSE(mixer.SetFloat("Music Volume", std::numeric_limits<float>::quiet_NaN()));
  float music = 0;
  ASSERT_TRUE(mixer.GetFloat("Music Volume", music));
  EXPECT_EQ(music, -10.f);
}

TEST(MixerTest, ExposedParametersListEveryGroupInDecibels) {
  AudioMixer mixer;
  mixer.SetFloat("Music Volume", -12.5f);
  const auto params = mixer.ExposedParameters();
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0], (std::pair<std::string, float>{"Master Volume", 0.f}));
  EXPECT_EQ(params[1], (std::pair<std::string, float>{"Music Volume", -12.5f}));
  EXPECT_EQ(params[2], (std::pair<std::string, float>{"SFX Volume", 0.f}));
}
