/*
 * Plays clips through AudioSource components and checks the outcome in AudioSystem's record,
 * playing count and mixer gains. The WAV length test builds its files in memory, while the
 * playback tests load clips by name from the game's resources. The fixture installs one sound
 * device for each test, and the tests about the mixer device install the other over it and skip
 * themselves when the machine has no sound. Time moves on only through Frames, so a check that
 * follows a call directly shows what that call does at once.
 */
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "nlohmann/json.hpp"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

/// A WAV file's bytes: `rate` frames a second of `blockAlign` bytes, `dataBytes`
/// of sound, with an odd-sized chunk before the data when `oddChunk` is set.
std::string MakeWav(uint32_t rate, uint16_t blockAlign, uint32_t dataBytes, bool oddChunk) {
  // Blocks are written in the order a WAV reader meets them: the RIFF header, the format, the
  // optional extra chunk, then the data.
  std::string b;
  // WAV numbers are stored low byte first whatever the machine's own order, so 8000 (0x1F40) goes
  // out as 40 1F 00 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
  };
  b += "RIFF";
  // The overall size stays 0, and the tests still expect right lengths, so WavLength must not
  // depend on this field.
  u32(0);
  b += "WAVE";
  b += "fmt ";
  u32(16);
  u16(1);
  // Samples are 16 bits wide, two bytes each, so a blockAlign of 2 means one channel and 4 means
  // two.
  u16(blockAlign / 2);
  u32(rate);
  u32(rate * blockAlign);
  u16(blockAlign);
  u16(16);
  if (oddChunk) {
    b += "LIST";
    // The chunk's size counts the three letters but not the pad byte. A reader that skips only 3
    // bytes lands one short of "data" and misses it.
    u32(3);
    b += "abc";
    b.push_back('\0');  // the pad byte
  }
  b += "data";
  u32(dataBytes);
  b.append(dataBytes, '\0');
  return b;
}

// Gives each test a fresh engine with its sound system installed. The base set-up has to run
// first, because Install needs the engine; a test that wants the window's device calls Install
// again with false.
class AudioPlaybackTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AudioSystem::Install(*engine, true);
  }
  // The source comes without a clip: one-shots bring their own, and anything started with Play
  // needs `clip` set first.
  AudioSource* MakeSource(AudioGroup group) {
    GameObject* o = GameObject::Create("Speaker");
    auto* source = o->AddComponent<AudioSource>();
    source->outputGroup = group;
    return source;
  }
};

}  // namespace

TEST(AudioClipTest, WavLengthFromTheHeader) {
  // 16000 bytes at 2 bytes a frame are 8000 frames, one second at 8000 a second. Below, 44100 / 4
  // = 11025 frames at 44100 a second give 0.25 s, with the odd chunk in the way.
  EXPECT_FLOAT_EQ(*AudioClip::WavLength(MakeWav(8000, 2, 16000, false)), 1.f);
  EXPECT_FLOAT_EQ(*AudioClip::WavLength(MakeWav(44100, 4, 44100, true)), 0.25f);
  // A header that claims more data than the file holds counts what is there.
  std::string cut = MakeWav(8000, 2, 16000, false);
  // Half the sound is gone while the header still claims 16000 bytes: the 8000 left are 4000
  // frames, or 0.5 s.
  cut.resize(cut.size() - 8000);
  EXPECT_FLOAT_EQ(*AudioClip::WavLength(cut), 0.5f);
  // Nothing at all, a file that ends after its first tag, another format's tag, and a rate of 0,
  // which gives no length to divide by.
  for (std::string bad : {std::string(), std::string("RIFF"), std::string("OggS") + std::string(60, '\0'),
                          MakeWav(0, 2, 100, false)}) {
    EXPECT_FALSE(AudioClip::WavLength(bad).has_value());
  }
}

TEST_F(AudioPlaybackTest, ClipsLoadFromWavOrOggOnceAndKnowTheirLength) {
  auto button = AudioClip::Load("Sounds/Button");
  ASSERT_TRUE(button);
  EXPECT_GT(button->Length(), 0.f);
  // Equal pointers: the second load hands back the same clip instead of reading the file again.
  EXPECT_EQ(AudioClip::Load("Sounds/Button"), button);
  auto music = AudioClip::Load("Music/MenuLoop");
  ASSERT_TRUE(music);
  EXPECT_GT(music->Length(), 1.f);
  // A missing file, a path that climbs out of its folder although it would end at a real clip, and
  // a name without a folder. Each must give null and exactly one log line.
  for (const char* bad : {"Sounds/NoSuchSound", "Sounds/../Music/MenuLoop", "Button"}) {
    SCOPED_TRACE(bad);
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load(bad));
    EXPECT_EQ(log.Texts().size(), 1u);
  }
}

TEST_F(AudioPlaybackTest, OneShotsOverlapAndAreRecordedWithTheMixerGain) {
  auto clip = AudioClip::Load("Sounds/Button");
  ASSERT_TRUE(clip);
  // -6.0206 dB is a gain of one half. The SFX group passes through both levels, so the gains
  // multiply to 0.25.
  AudioMixer::Main().SetFloat("Master Volume", -6.0206f);
  AudioMixer::Main().SetFloat("SFX Volume", -6.0206f);
  AudioSource* source = MakeSource(AudioGroup::SFX);
  source->volume = 0.8f;
  source->PlayOneShot(clip, 0.5f);
  // Moves the clock on, so that the two plays get different times in the record.
  Frames(1);
  source->PlayOneShot(clip, 1.f);
  EXPECT_EQ(AudioSystem::PlayingCount(), 2);

  const auto& played = AudioSystem::Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].clip, "Sounds/Button");
  EXPECT_EQ(played[0].group, AudioGroup::SFX);
  // volumeScale is the source's volume times the shot's own scale, 0.8 * 0.5 = 0.4. The mixer's
  // part is kept apart in effectiveGain.
  EXPECT_FLOAT_EQ(played[0].volumeScale, 0.4f);
  EXPECT_FLOAT_EQ(played[1].volumeScale, 0.8f);
  EXPECT_NEAR(played[1].effectiveGain, 0.25f, 1e-4f);
  EXPECT_LT(played[0].time, played[1].time);

  // One-shots end on their own once the clip has played out.
  Frames(static_cast<int>(clip->Length() * 60) + 3);
  // The cast drops a part of a frame and the three extra frames make up for it: a clip of 0.51 s
  // would get 30 + 3.
  EXPECT_EQ(AudioSystem::PlayingCount(), 0);
}

TEST_F(AudioPlaybackTest, StopEndsTheOneShotsOfThatSourceOnly) {
  auto clip = AudioClip::Load("Sounds/Button");
  AudioSource* a = MakeSource(AudioGroup::SFX);
  AudioSource* b = MakeSource(AudioGroup::SFX);
  a->PlayOneShot(clip);
  a->PlayOneShot(clip);
  b->PlayOneShot(clip);
  a->Stop();
  EXPECT_EQ(AudioSystem::PlayingCount(), 1);
  // Stopping ends the sounds but takes nothing out of the record, which still holds all three
  // plays.
  EXPECT_EQ(AudioSystem::Played().size(), 3u);
}

TEST_F(AudioPlaybackTest, MusicFromATemplateLoopsAndFollowsTheMixerAtOnce) {
  const auto doc = nlohmann::json::parse(R"({
    "name": "Music", "components": [{"$type": "AudioSource", "clip": "Music/MenuLoop", "loop": true,
                                     "playOnAwake": true, "output": "Music", "volume": 0.5}]})");
  auto tmpl = Resources::TemplateFromJson(doc, "test");
  ASSERT_TRUE(tmpl);
  GameObject* music = GameObject::Instantiate(*tmpl);
  auto* source = music->GetComponent<AudioSource>();
  ASSERT_TRUE(source && source->clip);
  EXPECT_EQ(source->outputGroup, AudioGroup::Music);
  // No frame has run yet, so playOnAwake must start the clip inside Instantiate.
  EXPECT_TRUE(source->IsPlaying());

  Frames(60 * 30);  // far past the clip's length: it loops
  auto now = AudioSystem::CurrentMusic();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->clip, "Music/MenuLoop");
  EXPECT_FLOAT_EQ(now->volumeScale, 0.5f);
  // The template's volume of 0.5 shows in volumeScale alone; the gain stays 1 while the mixer's
  // levels are at 0 dB.
  EXPECT_FLOAT_EQ(now->effectiveGain, 1.f);
  AudioMixer::Main().SetFloat("Music Volume", -80.f);
  // By the formula -80 dB would still be 0.0001, but the bottom of the scale must be exactly
  // silent. No frame runs in between, so the playing loop follows the mixer straight away.
  EXPECT_EQ(AudioSystem::CurrentMusic()->effectiveGain, 0.f);

  // A new loop takes over the music channel; turning the source off stops it.
  AudioSource* other = MakeSource(AudioGroup::Music);
  other->clip = AudioClip::Load("Music/BuildLoop");
  other->loop = true;
  other->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(AudioSystem::CurrentMusic()->clip, "Music/BuildLoop");
  other->Owner()->SetActive(false);
  EXPECT_FALSE(AudioSystem::CurrentMusic());
}

TEST_F(AudioPlaybackTest, TheMixerDeviceKeepsTheSameRecordAndOverlapsOneShots) {
  // The window's device; the tests run with SDL's dummy sound driver.
  AudioSystem::Install(*engine, false);
  if (!AudioSystem::HasSoundDevice()) GTEST_SKIP() << "no sound device here";
  auto clip = AudioClip::Load("Sounds/Button");
  AudioSource* source = MakeSource(AudioGroup::SFX);
  for (int i = 0; i < 40; ++i) source->PlayOneShot(clip);  // more than the first channels
  // No frame runs between the plays and this count, so each of the 40 must have found a channel of
  // its own.
  EXPECT_EQ(AudioSystem::PlayingCount(), 40);
  EXPECT_EQ(AudioSystem::Played().size(), 40u);
  source->Stop();
  EXPECT_EQ(AudioSystem::PlayingCount(), 0);
}

TEST_F(AudioPlaybackTest, TheMixerDeviceStreamsTheMusicAndDecodesOnlyTheOtherSounds) {
  AudioSystem::Install(*engine, false);
  if (!AudioSystem::HasSoundDevice()) GTEST_SKIP() << "no sound device here";
  AudioSource* menu = MakeSource(AudioGroup::Music);
  menu->clip = AudioClip::Load("Music/MenuLoop");
  menu->loop = true;
  menu->Play();
  EXPECT_TRUE(menu->IsPlaying());
  AudioSystem::SetPaused(true);  // held, not ended
  Frames(3);
  EXPECT_TRUE(menu->IsPlaying());
  AudioSystem::SetPaused(false);
  AudioSource* build = MakeSource(AudioGroup::Music);
  build->clip = AudioClip::Load("Music/BuildLoop");
  build->loop = true;
  build->Play();
  Frames(3);
  EXPECT_FALSE(menu->IsPlaying());
  EXPECT_TRUE(build->IsPlaying());
  EXPECT_EQ(AudioSystem::CurrentMusic()->clip, "Music/BuildLoop");
  // Decoded bytes count sounds unpacked whole into memory; music is streamed and must add nothing,
  // even after two loops.
  EXPECT_EQ(AudioSystem::DecodedSoundBytes(), 0u);  // neither loop was decoded whole

  AudioSource* button = MakeSource(AudioGroup::SFX);
  button->PlayOneShot(AudioClip::Load("Sounds/Button"));
  EXPECT_GT(AudioSystem::DecodedSoundBytes(), 0u);
  EXPECT_TRUE(build->IsPlaying());  // a sound beside the music leaves it playing
  build->Stop();
  EXPECT_FALSE(build->IsPlaying());
  EXPECT_FALSE(AudioSystem::CurrentMusic());
}

TEST_F(AudioPlaybackTest, TheMixerDeviceKeepsDecodedSoundsWithinItsBudgetAndNeverDropsOneThatPlays) {
  AudioSystem::Install(*engine, false);
  if (!AudioSystem::HasSoundDevice()) GTEST_SKIP() << "no sound device here";
  std::vector<std::shared_ptr<const AudioClip>> lines;
  double seconds = 0;
  for (const std::string& file : Resources::FilesIn("Voice")) {
    if (!file.ends_with(".ogg")) continue;
    // Load takes names without an extension, so the four characters of ".ogg" come off.
    lines.push_back(AudioClip::Load("Voice/" + file.substr(0, file.size() - 4)));
    ASSERT_TRUE(lines.back());
    seconds += lines.back()->Length();
  }
  // A second of 16-bit stereo at 44100 takes 176400 bytes. With less than twice the budget in
  // speech, the loop below might never force a sound out and would prove little.
  ASSERT_GT(seconds * 44100 * 4, 2.0 * AudioSystem::kDecodedSoundBudget) << "enough speech to pass the budget";
  // Played before all the others, so it would be the first to go if age alone decided; only its
  // playing keeps it.
  AudioSource* held = MakeSource(AudioGroup::SFX);
  held->clip = lines.front();
  held->loop = true;  // sounds all along
  held->Play();
  AudioSource* speaker = MakeSource(AudioGroup::SFX);
  for (const auto& line : lines) {
    speaker->clip = line;
    speaker->Play();
    EXPECT_TRUE(speaker->IsPlaying()) << line->Name();
    // Stopped before the budget is checked, so that this line may be let go and only the held one
    // has to stay.
    speaker->Stop();
    EXPECT_LE(AudioSystem::DecodedSoundBytes(), AudioSystem::kDecodedSoundBudget) << line->Name();
    EXPECT_TRUE(held->IsPlaying()) << "after " << line->Name();
  }
  // One let go of plays again (decoded anew).
  speaker->clip = lines[1];
  speaker->Play();
  EXPECT_TRUE(speaker->IsPlaying());
}

TEST_F(AudioPlaybackTest, TheRecordKeepsTheLatestPlaysAndCountsWhatFellOut) {
  auto button = AudioClip::Load("Sounds/Button");
  auto spawn = AudioClip::Load("Sounds/Spawn");
  AudioSource* source = MakeSource(AudioGroup::SFX);
  for (size_t i = 0; i < AudioSystem::kKeptPlays + 3; ++i) source->PlayOneShot(button);
  source->PlayOneShot(spawn);
  EXPECT_EQ(AudioSystem::Played().size(), AudioSystem::kKeptPlays);
  // kKeptPlays + 3 buttons and one spawn are four more than the record holds, so the four oldest
  // plays fall out and the spawn stays last.
  EXPECT_EQ(AudioSystem::PlayedDropped(), 4u);
  EXPECT_EQ(AudioSystem::Played().back().clip, "Sounds/Spawn");
  AudioSystem::ClearPlayed();
  EXPECT_EQ(AudioSystem::PlayedDropped(), 0u);
}

// Plays one line twice, once to its end and once stopped early, and follows the music's hold frame
// by frame. The hold must reach full depth during speech, return to 0 on time and never touch the
// stored level.
TEST_F(AudioPlaybackTest, SpeechHoldsTheMusicDownUntilAMomentAfterItAndLetsGoAtOnceWhenCutShort) {
  struct Case {
    const char* name;
    double cutAfter;  // seconds into the line; below 0: heard out
  };
  const Case cases[] = {{"heard out", -1}, {"cut short", 1.0}};
  const auto line = AudioClip::Load("Voice/FirstHouse-hello");
  // The line has to be well over a second long, or the cut at 1.0 s would come after its end.
  ASSERT_TRUE(line && line->Length() > 1.5);
  const float frame = Time::deltaTime;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioMixer& mixer = AudioMixer::Main();
    mixer.Reset();
    // A level other than 0 dB shows that the hold is added to the player's setting and doesn't
    // replace it.
    ASSERT_TRUE(mixer.SetFloat("Music Volume", -6.f));
    AudioSource* speech = MakeSource(AudioGroup::SFX);
    speech->holdsMusic = true;
    speech->clip = line;
    speech->Play();
    const double start = Time::time;
    const double end = c.cutAfter < 0 ? start + line->Length() : start + c.cutAfter;
    double backAt = -1;
    // Two seconds past the end leave room for the music to come back; if it doesn't, backAt stays
    // -1 and the check below fails.
    while (Time::time < end + 2) {
      if (c.cutAfter >= 0 && speech->IsPlaying() && Time::time >= end) speech->Stop();
      Frames(1);
      const float held = mixer.Held(AudioGroup::Music);
      // The music gets kHoldDownSeconds and one frame to sink; from then until the end it must be
      // held fully down.
      if (Time::time >= start + AudioSystem::kHoldDownSeconds + frame && Time::time < end) {
        ASSERT_LE(held, -AudioSystem::kMusicHeldDb + 1e-3f) << "at " << Time::time - start << " s";
      }
      // Notes only the first frame after the end at which the hold is wholly gone.
      if (held == 0 && backAt < 0 && Time::time > end) backAt = Time::time - end;
      EXPECT_NEAR(mixer.Gain(AudioGroup::Music), AudioMixer::DecibelsToGain(-6.f + held), 1e-6f);
    }
    // The level itself is the settings' own throughout.
    float music = 0;
    ASSERT_TRUE(mixer.GetFloat("Music Volume", music));
    EXPECT_EQ(music, -6.f);
    ASSERT_GE(backAt, 0) << "the music came back";
    // Speech heard out keeps the music down for kHoldAfterSeconds more before it rises; a cut
    // skips that wait and leaves only the rise.
    const double expected = AudioSystem::kHoldUpSeconds + (c.cutAfter < 0 ? AudioSystem::kHoldAfterSeconds : 0.0);
    // Start, end and return are each seen only at whole frames, so the measured time may be off by
    // a frame or two.
    EXPECT_NEAR(backAt, expected, 2.5 * frame);
  }
}
