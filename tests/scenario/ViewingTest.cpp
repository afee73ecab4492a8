// A saved building opened again on the viewing screen, and its photo shared.
#include <fstream>

#include "ScenarioRunner.h"

using nlohmann::json;
using scenario::Play;

TEST(Viewing, ASavedHouseComesBackAndCanBeShared) {
  auto build = Play(
      "frames 3\nclick \"Build Toggle\"\nwait 1.2\n"
      "click \"Grid/Bungalow Base\"\nwait 0.3\n"
      "click \"Door Toggle\"\nframes 2\nclick \"Grid/Door_Arched_Wood_1\"\nwait 0.3\n"
      "click \"Build Toggle\"\nwait 0.6\n"
      "click \"Save Button\"\nwait 0.3\nclick Slot3\nframes 2\nclick \"Save Confirm\"\nwait 3.5\n",
      {"--pref", "tutorial=1"});
  ASSERT_EQ(build.status, 0) << build.output;

  // The same folders, from the main menu.
  auto view = Play(
      "frames 10\nclick \"Houses Button\"\nwait 2\n"
      "click Slot3\nwait 7\n"
      "dump shown.json\n"
      "click \"Share Button\"\nwait 2\n"
      "dump shared.json\n",
      {"--scene", "MainMenu", "--offline"}, build.dir);
  ASSERT_EQ(view.status, 0) << view.output;
  auto shown = view.Dump("shown.json");
  EXPECT_EQ(shown["scene"], "Viewing");
  size_t base = 0, doors = 0;
  for (auto& o : shown["objects"]) {
    const std::string path = o["path"];
    base += path == "Building/Bungalow Base";
    doors += path == "Building/Door_Arched_Wood_1";
  }
  EXPECT_EQ(base, 1u);
  EXPECT_EQ(doors, 1u);

  std::ifstream png(view.File("cache/Screenshot.png"), std::ios::binary);
  EXPECT_TRUE(png) << "the photo is written to the cache folder";
  auto shared = view.Dump("shared.json");
  size_t requests = 0;
  for (auto& s : shared["services"]) requests += s["kind"] == "share";
  EXPECT_EQ(requests, 1u);
}
