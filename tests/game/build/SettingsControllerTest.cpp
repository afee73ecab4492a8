// Music and effect levels, mute, their storage across launches, and ducking.
#include "support/HeadlessDevices.h"
#include <ostream>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/shell/SettingsController.h"
#include "game/shell/SoundManager.h"
#include "tests/game/build/BuildFixture.h"

namespace build_test {
namespace {

using engine::AudioGroup;
using engine::AudioMixer;
using engine::Prefs;
using engine::ui::Slider;
using engine::ui::Toggle;
using game::SettingsController;

/// The settings panel as the build scene wires it: sliders from −80 to 0 dB
/// starting at 0, and a mute toggle, next to the sound manager.
class SettingsTest : public BuildTest {
 public:
  // The base set-up runs first because Open() uses the mixer and builds a scene at once.
  void SetUp() override {
    BuildTest::SetUp();
    Open();
  }

  // Shared by the first launch and by Relaunch(). Each call builds a new scene and overwrites all
  // five pointers below, so a pointer copied before a relaunch must not be used after it.
  void Open() {
    // Left-over levels: start-up has to set Master and Music itself.
    AudioMixer::Main().SetFloat(SettingsController::Master, -30);
    AudioMixer::Main().SetFloat(SettingsController::Music, -30);
    Scene([&] {
      GameObject* sound = GameObject::Create("Sound");
      auto* source = sound->AddComponent<engine::AudioSource>();
      source->playOnAwake = false;
      source->outputGroup = AudioGroup::SFX;
      sounds = sound->AddComponent<game::SoundManager>();
      sounds->src = source;
      sounds->LoadDefaultClips();
      settings = sound->AddComponent<SettingsController>();
      music = MakeSlider("Music Slider");
      effects = MakeSlider("Effects Slider");
      mute = GameObject::Create("Mute Toggle")->AddComponent<Toggle>();
      settings->music = music;
      settings->sFx = effects;
      settings->muteToggle = mute;
      // The listeners capture this handle by value because the local itself is gone once the scene
      // builder returns.
      engine::Ref<SettingsController> levels(settings);
      music->onValueChanged.AddListener([levels](float v) { levels->SetMusicVolume(v); });
      effects->onValueChanged.AddListener([levels](float v) { levels->SetSfxVolume(v); });
      // The new toggle state is dropped here, so MuteVolume() has to find out for itself whether
      // mute is on.
      mute->onValueChanged.AddListener([levels](bool) { levels->MuteVolume(); });
    });
  }

  /// A new launch of the game with the same preference folder.
  void Relaunch() {
    Frames(1);  // preferences are written at the end of a frame
    // The devices go onto the engine that exists after the restart, and before Open() builds the
    // scene on it.
    RestartEngine();
    testing_support::InstallHeadlessDevices(*engine, 320, 180);
    Open();
  }

  // Only the range is set. The value is left alone, so a level seen on a slider comes from the
  // slider's own start value or from the controller.
  static Slider* MakeSlider(const std::string& name) {
    auto* s = GameObject::Create(name)->AddComponent<Slider>();
    s->minValue = SettingsController::kSilenceDb;
    s->maxValue = 0;
    return s;
  }
  static float Db(const char* parameter) {
    // A value far outside the −80 to 0 range: if the lookup fails and leaves it untouched, no
    // level comparison can pass by accident.
    float v = 12345;
    EXPECT_TRUE(AudioMixer::Main().GetFloat(parameter, v)) << parameter;
    return v;
  }
  // The linear gain that a group ends up with, as opposed to its parameter in decibels. Silence is
  // compared with exactly 0 here.
  static float Gain(AudioGroup group) { return AudioMixer::Main().EffectiveGain(group); }

  game::SoundManager* sounds = nullptr;
  SettingsController* settings = nullptr;
  Slider* music = nullptr;
  Slider* effects = nullptr;
  Toggle* mute = nullptr;
};

// Open() left Master and Music at −30, so the zeros show that start-up wrote both of them.
TEST_F(SettingsTest, FirstLaunchHasEverythingAtZeroDecibelsAndNoMute) {
  EXPECT_EQ(Db(SettingsController::Master), 0.f);
  EXPECT_EQ(Db(SettingsController::Music), 0.f);
  EXPECT_EQ(Db(SettingsController::SFX), 0.f);
  EXPECT_EQ(music->Value(), 0.f);
  EXPECT_EQ(effects->Value(), 0.f);
  EXPECT_FALSE(mute->IsOn());
  EXPECT_EQ(Prefs::GetInt("mute"), 0);
}

// Ties one slider to its mixer parameter and its preference key, so one test body serves both
// channels. The slider is a pointer to member because no fixture object exists yet when the
// parameters are listed.
struct Channel {
  const char* label;
  Slider* SettingsTest::*slider;
  const char* parameter;
  const char* key;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Channel. It prints the label instead of the raw bytes.
void PrintTo(const Channel& c, std::ostream* os) { *os << c.label; }

class SliderTest : public SettingsTest, public ::testing::WithParamInterface<Channel> {};

TEST_P(SliderTest, BelowMinusFortyNinePointNineIsSilenceButTheSliderValueIsStored) {
  const Channel& c = GetParam();
  struct Step {
    float slider, mixer;
  };
  // Each step differs from the one before, and the first from the initial 0, so every SetValue()
  // is a real change.
  for (const Step s : {Step{-30, -30}, Step{-50, -80}, Step{-49.9f, -49.9f}, Step{-49.95f, -80}, Step{-80, -80},
                       Step{0, 0}}) {
    SCOPED_TRACE(s.slider);
    (this->*c.slider)->SetValue(s.slider);
    EXPECT_FLOAT_EQ(Db(c.parameter), s.mixer);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(c.key), s.slider);
  }
}

// At −50 the slider and the mixer disagree, which shows what is stored: had the mixer level been
// saved, the slider would come back at −80.
TEST_P(SliderTest, TheStoredValueComesBackOnTheNextLaunch) {
  const Channel& c = GetParam();
  (this->*c.slider)->SetValue(-50);
  Relaunch();
  EXPECT_FLOAT_EQ((this->*c.slider)->Value(), -50);
  EXPECT_FLOAT_EQ(Db(c.parameter), -80);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(c.key), -50);
  // The conversion to std::string makes this compare the text of the names and not their
  // addresses.
  EXPECT_EQ(Gain(c.parameter == std::string(SettingsController::Music) ? AudioGroup::Music : AudioGroup::SFX), 0.f);
}

// The preference keys are spelled out as literals, so renaming one in the controller, which would
// lose levels already saved, fails here.
INSTANTIATE_TEST_SUITE_P(
    Channels, SliderTest,
    ::testing::Values(Channel{"Music", &SettingsTest::music, SettingsController::Music, "musicVolume"},
                      Channel{"Effects", &SettingsTest::effects, SettingsController::SFX, "SFXVolume"}),
    [](const auto& info) { return std::string(info.param.label); });

// Two different levels are used so that swapped channels or keys would show. Mute comes back
// through Master alone, and the other two parameters return at their own levels.
TEST_F(SettingsTest, LevelsAndMuteTogetherSurviveARelaunch) {
  music->SetValue(-10);
  effects->SetValue(-20);
  mute->SetIsOn(true);
  Relaunch();
  EXPECT_FLOAT_EQ(music->Value(), -10);
  EXPECT_FLOAT_EQ(effects->Value(), -20);
  EXPECT_TRUE(mute->IsOn());
  EXPECT_FLOAT_EQ(Db(SettingsController::Master), -80);
  EXPECT_FLOAT_EQ(Db(SettingsController::Music), -10);
  EXPECT_FLOAT_EQ(Db(SettingsController::SFX), -20);
}

// For a slider at −10 the music drops to −20, is somewhere between −19.5 and −10.5 a quarter of a
// second later, and is back at −10 by the end. The lowest case, −35, dips to −45 and so stays
// above the cut-off at −49.9.
TEST_F(SettingsTest, AnEffectDipsTheMusicTenDecibelsAtOnceAndBringsItBackOverHalfASecond) {
  struct Case {
    float slider;
    float level;  // the effective music level
  };
  for (const Case c : {Case{-10, -10}, Case{0, 0}, Case{-35, -35}}) {
    SCOPED_TRACE(c.slider);
    music->SetValue(c.slider);
    // Lets the return from the previous case run out before a new base level is checked.
    Seconds(1);
    ASSERT_FLOAT_EQ(Db(SettingsController::Music), c.level);
    engine::AudioSystem::ClearPlayed();

    sounds->SpawnSound(1);
    Frames(1);  // 1/60 s: the 0.015 s dip is done
    EXPECT_NEAR(Db(SettingsController::Music), c.level - 10, 1e-3f);
    Seconds(0.25f);
    EXPECT_GT(Db(SettingsController::Music), c.level - 10 + 0.5f);
    EXPECT_LT(Db(SettingsController::Music), c.level - 0.5f);
    // About 0.57 s have now passed since the sound, more than the 0.015 s dip and the 0.5 s return
    // together.
    Seconds(0.3f);
    EXPECT_NEAR(Db(SettingsController::Music), c.level, 1e-3f);

    ASSERT_EQ(engine::AudioSystem::Played().size(), 1u);
    EXPECT_EQ(engine::AudioSystem::Played()[0].clip, "Sounds/Spawn");
    EXPECT_EQ(engine::AudioSystem::Played()[0].group, AudioGroup::SFX);
  }
}

// Forty-five frames are 0.75 s, which covers the whole dip and return. The gain is checked on each
// frame because a short rise in between would not show in the final level.
TEST_F(SettingsTest, MusicSilencedByItsSliderStaysSilentThroughAnEffect) {
  music->SetValue(-50);
  sounds->SpawnSound(1);
  for (int frame = 0; frame < 45; ++frame) {
    Frames(1);
    ASSERT_EQ(Gain(AudioGroup::Music), 0.f) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(Db(SettingsController::Music), -80);
}

// The second and third effects start while the music is still on its way back. If the level to
// return to were read from the dipped mixer, the music would settle below −10.
TEST_F(SettingsTest, TwoQuickEffectsBothSoundAndTheMusicEndsAtItsLevel) {
  music->SetValue(-10);
  engine::AudioSystem::ClearPlayed();
  sounds->SpawnSound(1);
  Frames(1);
  sounds->ButtonSound(1);
  Frames(5);
  sounds->ColorSound(1);
  Seconds(1);
  EXPECT_EQ(engine::AudioSystem::Played().size(), 3u);
  EXPECT_NEAR(Db(SettingsController::Music), -10, 1e-3f);
}

// Mute acts on Master only, so the group parameters and stored levels stay as they were and need
// no restoring when it is lifted.
TEST_F(SettingsTest, MuteSilencesEverythingAndKeepsTheSliderLevels) {
  music->SetValue(-10);
  effects->SetValue(-20);
  mute->SetIsOn(true);

  EXPECT_FLOAT_EQ(Db(SettingsController::Master), -80);
  EXPECT_EQ(Gain(AudioGroup::Music), 0.f);
  EXPECT_EQ(Gain(AudioGroup::SFX), 0.f);
  EXPECT_FLOAT_EQ(Db(SettingsController::Music), -10);
  EXPECT_FLOAT_EQ(Db(SettingsController::SFX), -20);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("musicVolume"), -10);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SFXVolume"), -20);
  EXPECT_EQ(Prefs::GetInt("mute"), 1);
  engine::AudioSystem::ClearPlayed();
  sounds->SpawnSound(1);
  ASSERT_EQ(engine::AudioSystem::Played().size(), 1u);
  EXPECT_EQ(engine::AudioSystem::Played()[0].effectiveGain, 0.f);  // effects are silenced too
  // Lets the dip caused by the effect finish. Otherwise the music gain below would not yet match
  // −10 dB.
  Seconds(1);

  mute->SetIsOn(false);
  EXPECT_FLOAT_EQ(Db(SettingsController::Master), 0);
  EXPECT_FLOAT_EQ(Gain(AudioGroup::Music), AudioMixer::DecibelsToGain(-10));
  EXPECT_FLOAT_EQ(Gain(AudioGroup::SFX), AudioMixer::DecibelsToGain(-20));
  EXPECT_EQ(Prefs::GetInt("mute"), 0);
}

}  // namespace
}  // namespace build_test
