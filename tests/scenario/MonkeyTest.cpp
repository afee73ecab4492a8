// A small child at the screen: seeded random touches on every scene, played
// through the real game (under the sanitizers in the sanitizer build). The
// game must come through them without a fault or an error line and still answer.
#include "ScenarioRunner.h"

using scenario::Play;

struct MonkeyCase {
  const char* name;
  const char* scene;
  bool firstPlay;
  int seed;
};

void PrintTo(const MonkeyCase& c, std::ostream* os) { *os << c.name; }

class MonkeyTable : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(MonkeyTable, RandomTouchesFindNoFault) {
  const MonkeyCase& c = GetParam();
  std::vector<std::string> args = {"--scene", c.scene, "--screen", "480x270"};  // small: the touches are what matter
  if (!c.firstPlay) args.insert(args.end(), {"--pref", "tutorial=1"});
  const auto run = Play("monkey 60 " + std::to_string(c.seed) + "\ndump after.json\n", args);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("The monkey made 60 touches"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
  EXPECT_TRUE(run.Dump("after.json").is_object());
}

INSTANTIATE_TEST_SUITE_P(Scenes, MonkeyTable,
                         ::testing::Values(MonkeyCase{"MainMenu", "MainMenu", false, 1},
                                           MonkeyCase{"BuildFirstPlay", "Build", true, 2},
                                           MonkeyCase{"Build", "Build", false, 3},
                                           MonkeyCase{"Viewing", "Viewing", false, 4}),
                         [](const auto& info) { return std::string(info.param.name); });
