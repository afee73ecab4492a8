// Tobrik is heard over the music: read from the mixer in dumps taken all through a
// spoken line, the music is held well below the level the settings keep from the
// line's first word to its last, an effect in the middle of the line does not bring
// it back, and it is back at the stored level within a second of the line's end.
// Muted music stays muted throughout.
#include "ScenarioRunner.h"

using nlohmann::json;
using scenario::Play;

namespace {

constexpr float kHeldAtLeastDb = 20;
// The music is eased down under the silence that opens every clip of speech.
constexpr double kEaseDownSeconds = 0.1;
constexpr double kBackWithinSeconds = 1.0;
constexpr double kDumpEverySeconds = 0.1;
constexpr int kDumps = 100;

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string before;  // the script up to the line
  std::string clip;    // the line
  int effectAtDump;    // a tap that plays an effect just before this dump; -1 for none
  bool muted;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string Dumps(int effectAtDump) {
  std::string s;
  for (int i = 0; i < kDumps; ++i) {
    if (i == effectAtDump) s += "click \"Answer 0\"\n";
    s += "dump d" + std::to_string(i) + ".json\nwait " + std::to_string(kDumpEverySeconds) + "\n";
  }
  return s;
}

const json* Started(const json& dump, const std::string& clip) {
  const json* found = nullptr;
  for (auto& a : dump["audio"])
    if (a["clip"] == clip) found = &a;
  return found;
}

}  // namespace

class SpeechOverMusic : public testing::TestWithParam<Case> {};

TEST_P(SpeechOverMusic, TheMusicIsHeldDownForTheWholeLineAndComesBackAfterIt) {
  const Case& c = GetParam();
  auto run = Play(c.before + Dumps(c.effectAtDump), c.args);
  ASSERT_EQ(run.status, 0) << run.output;

  const json last = run.Dump("d" + std::to_string(kDumps - 1) + ".json");
  const json* line = Started(last, c.clip);
  ASSERT_NE(line, nullptr) << c.clip << " was said";
  EXPECT_EQ((*line)["holdsMusic"], true);
  const double start = (*line)["time"], end = start + (*line)["length"].get<double>();
  ASSERT_GT(end - start, 1.0);
  const float stored = last["prefs"]["musicVolume"];
  ASSERT_GT(last["time"].get<double>(), end + kBackWithinSeconds);

  bool effectDuringTheLine = false, heardDuringTheLine = false, backAfterIt = false;
  for (int i = 0; i < kDumps; ++i) {
    const json dump = run.Dump("d" + std::to_string(i) + ".json");
    const double t = dump["time"];
    SCOPED_TRACE("dump " + std::to_string(i) + " at " + std::to_string(t - start) + " s into the line");
    const float level = dump["mixer"]["Music Volume"].get<float>() + dump["mixerHeld"]["Music"].get<float>();
    if (c.muted) {
      EXPECT_LE(dump["mixer"]["Master Volume"].get<float>(), -80.f);
      continue;
    }
    if (t >= start + kEaseDownSeconds && t <= end) {
      heardDuringTheLine = true;
      EXPECT_LE(level, stored - kHeldAtLeastDb);
      for (auto& a : dump["audio"])
        effectDuringTheLine = effectDuringTheLine ||
                              (a["group"] == "SFX" && a["holdsMusic"] == false && a["time"] > start && a["time"] < end);
    }
    if (t >= end + kBackWithinSeconds) {
      backAfterIt = true;
      EXPECT_NEAR(level, stored, 1e-3f);
    }
  }
  if (c.muted) return;
  EXPECT_TRUE(heardDuringTheLine);
  EXPECT_TRUE(backAfterIt);
  if (c.effectAtDump >= 0) {
    EXPECT_TRUE(effectDuringTheLine) << "the tap played its effect during the line";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SpeechOverMusic,
    testing::Values(
        // His first question, after his greeting: the music stays down from one line to the next.
        Case{"TobriksFirstQuestion", {"--pref", "musicVolume=-6.0"}, "frames 1\n", "Voice/FirstHouse-pickBase", -1, false},
        Case{"TheEmptyCardWithMusicTurnedDown",
             {"--pref", "musicVolume=-20.0", "--pref", "tutorial=1"},
             "frames 3\nclick \"Save Button\"\nwait 0.5\nclick \"Save Confirm\"\n",
             "Voice/EmptyCanvas",
             -1,
             false},
        // A right answer keeps the gate open and plays the press of a control, which dips the music.
        Case{"TheGatesHelpWithATapInTheMiddle",
             {"--pref", "musicVolume=-3.0", "--pref", "tutorial=1"},
             "frames 3\nclick \"Settings Button\"\nwait 0.5\nclick \"Help Button\"\n",
             "Voice/ParentalHelp",
             8,
             false},
        Case{"Muted", {"--pref", "musicVolume=-6.0", "--pref", "mute=1"}, "frames 1\n", "Voice/FirstHouse-hello", -1,
             true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
