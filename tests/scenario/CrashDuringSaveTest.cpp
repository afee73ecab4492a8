// The real game killed while it saves: at each crash-safe write of a session
// (the preferences and a slot), half-way through the file, before its flush,
// before its rename and before the folder's flush. Every slot and the
// preferences must then be the old or a new complete file, and the next start
// must be clean: no temporary file left, nothing taken for damaged.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ScenarioRunner.h"
#include "engine/core/FileAccess.h"

namespace fs = std::filesystem;
using scenario::Play;

namespace {

// A bungalow base somewhere else than where the session puts its own.
const char* kOldSlot = R"({
    "list": [
        {
            "_name": "Bungalow Base",
            "_position": {"x": 2.5, "y": -3.0, "z": -3.0},
            "_scale": {"x": 1.0, "y": 1.0, "z": 1.0},
            "_color": {"r": 1.0, "g": 0.5, "b": 0.5, "a": 1.0},
            "_layer": 0
        }
    ]
})";
const char* kOldPrefs = "{\n  \"musicVolume\": {\"float\": -20.5},\n  \"tutorial\": {\"int\": 1}\n}\n";

// Builds a base and saves it over Slot2; the command line changes a preference.
const char* kSession =
    "frames 3\nclick \"Build Toggle\"\nwait 1.2\nclick \"Grid/Bungalow Base\"\nwait 0.4\n"
    "click \"Build Toggle\"\nwait 0.6\nclick \"Save Button\"\nwait 0.3\nclick Slot2\nframes 2\n"
    "click \"Save Confirm\"\nwait 0.3\nclick \"Overwrite Button\"\nwait 3.5\n";
const std::vector<std::string> kArgs = {"--pref", "musicVolume=-5.5", "--screen", "480x270"};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(missing)");
}

std::string OldState() {
  const std::string dir = scenario::FreshDir("crash");
  fs::create_directories(dir + "/data");
  fs::create_directories(dir + "/config");
  std::ofstream(dir + "/data/Slot2.json") << kOldSlot;
  std::ofstream(dir + "/config/prefs.json") << kOldPrefs;
  return dir;
}

struct Left {
  std::string slot, prefs;
};

class KillTable : public ::testing::TestWithParam<const char*> {};

TEST_P(KillTable, EveryFileIsOldOrNewAndTheNextStartIsClean) {
  const std::string step = GetParam();
  std::vector<Left> afterKills;
  scenario::Run finished;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 20) << "the session never got past its writes";
    const std::string dir = OldState();
    ::setenv("ZORVANTA_TEST_KILL_AT", (step + ":" + std::to_string(n)).c_str(), 1);
    const auto run = Play(kSession, kArgs, dir);
    ::unsetenv("ZORVANTA_TEST_KILL_AT");
    if (run.status == 0) {
      finished = run;  // no write was left to kill: this is the session's own end
      break;
    }
    SCOPED_TRACE(step + ":" + std::to_string(n));
    ASSERT_TRUE(run.status == 137 || run.status == -1) << "killed, not failed: " << run.output;
    afterKills.push_back({Read(dir + "/data/Slot2.json"), Read(dir + "/config/prefs.json")});

    const auto next = Play("frames 2\n", {"--scene", "MainMenu", "--screen", "480x270"}, dir);
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(next.output.find("[error]"), std::string::npos) << next.output;
    for (const char* folder : {"/data", "/config"})
      for (const auto& entry : fs::directory_iterator(dir + folder)) {
        const std::string name = entry.path().filename().string();
        // The slot's picture is ours too; one from before the kill is drawn again when it no longer fits.
        // The house being built is kept as a draft while the session goes on: whole, or not yet there.
        // The lock that keeps a second copy out stays, unlocked, for the next start.
        EXPECT_TRUE(name == "Slot2.json" || name == "Slot2.png" || name == "prefs.json" || name == "Draft.json" ||
                    name == engine::AppFolders::kLockName)
            << "left behind: " << folder << "/" << name;
        if (name == "Draft.json") {
          EXPECT_TRUE(nlohmann::json::parse(Read(entry.path().string()), nullptr, false).is_object())
              << Read(entry.path().string());
        }
      }
    fs::remove_all(dir);
  }
  std::printf("killed at %zu %s points, every one recovered\n", afterKills.size(), step.c_str());
  const std::string newSlot = Read(finished.dir + "/data/Slot2.json");
  ASSERT_NE(newSlot, kOldSlot) << "the session saves a building of its own";
  ASSERT_NE(newSlot.find("\"x\": 0.0"), std::string::npos) << newSlot;
  EXPECT_GE(afterKills.size(), 2u) << "the preferences and the slot are each written at least once";
  for (size_t i = 0; i < afterKills.size(); ++i) {
    SCOPED_TRACE(step + ":" + std::to_string(i + 1));
    const Left& left = afterKills[i];
    EXPECT_TRUE(left.slot == kOldSlot || left.slot == newSlot) << left.slot;
    // Old, or any whole file the session wrote: each holds the new volume.
    const auto prefs = nlohmann::json::parse(left.prefs, nullptr, false);
    EXPECT_TRUE(left.prefs == kOldPrefs ||
                (prefs.is_object() && prefs.value("musicVolume", nlohmann::json())["float"] == -5.5))
        << left.prefs;
  }
  fs::remove_all(finished.dir);
}

INSTANTIATE_TEST_SUITE_P(Steps, KillTable, ::testing::Values("write", "sync", "rename", "syncdir"));

}  // namespace
