// A small child at the screen: seeded random touches on every scene, played
// through the real game (under the sanitizers in the sanitizer build). The
// game must come through them without a fault or an error line and still answer.
#include <filesystem>
#include <fstream>

#include "ScenarioRunner.h"

using scenario::Play;

struct MonkeyCase {
  const char* name;
  const char* scene;
  bool firstPlay;
  bool savedHouses;  // every slot holds a building, for the viewing screen to load
  int seed;
};

const char* kHouse = R"({"list": [
  {"_name": "Bungalow Base", "_position": {"x": 0, "y": -3, "z": -3}, "_scale": {"x": 1, "y": 1, "z": 1},
   "_color": {"r": 1, "g": 1, "b": 1, "a": 1}, "_layer": 0},
  {"_name": "Bungalow Base", "_position": {"x": 4, "y": -3, "z": -2}, "_scale": {"x": -1, "y": 0.5, "z": 1},
   "_color": {"r": 1, "g": 0.2, "b": 0.2, "a": 0.8}, "_layer": 3}]})";

void PrintTo(const MonkeyCase& c, std::ostream* os) { *os << c.name; }

class MonkeyTable : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(MonkeyTable, RandomTouchesFindNoFault) {
  const MonkeyCase& c = GetParam();
  std::vector<std::string> args = {"--scene", c.scene, "--screen", "2400x1080", "--dpi", "400"};  // a phone
  if (!c.firstPlay) args.insert(args.end(), {"--pref", "tutorial=1"});
  const std::string dir = scenario::FreshDir(c.name);
  if (c.savedHouses) {
    std::filesystem::create_directories(dir + "/data");
    for (const char* slot : {"Slot1", "Slot2", "Slot3", "Slot4"}) std::ofstream(dir + "/data/" + slot + ".json") << kHouse;
  }
  const auto run = Play("monkey 200 " + std::to_string(c.seed) + "\ndump after.json\n", args, dir);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("The monkey made 200 touches"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
  EXPECT_TRUE(run.Dump("after.json").is_object());
}

INSTANTIATE_TEST_SUITE_P(Scenes, MonkeyTable,
                         ::testing::Values(MonkeyCase{"MainMenu", "MainMenu", false, false, 1},
                                           MonkeyCase{"BuildFirstPlay", "Build", true, false, 2},
                                           MonkeyCase{"Build", "Build", false, true, 3},
                                           MonkeyCase{"Viewing", "Viewing", false, true, 4}),
                         [](const auto& info) { return std::string(info.param.name); });
