// Saving a building into a slot, played through the real game.
#include <fstream>
#include <sstream>

#include "ScenarioRunner.h"

using scenario::Play;

TEST(Save, ABuildingGoesIntoItsSlotAndAFullSlotAsksFirst) {
  auto run = Play(
      "frames 3\nclick \"Build Toggle\"\nwait 1.2\n"
      "click \"Grid/Bungalow Base\"\nwait 0.4\n"
      "click \"Build Toggle\"\nwait 0.6\n"
      "click \"Save Button\"\nwait 0.3\nclick Slot2\nframes 2\nclick \"Save Confirm\"\nwait 3.5\n"
      "dump first.json\n"
      "click \"Save Button\"\nwait 0.3\nclick Slot2\nframes 2\nclick \"Save Confirm\"\nwait 0.3\n"
      "dump asked.json\n"
      "click \"Overwrite Button\"\nwait 3.5\n"
      "dump second.json\n",
      {"--pref", "tutorial=1"});
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(run.File("data/Slot2.json"));
  ASSERT_TRUE(in) << "the slot file is written";
  std::stringstream text;
  text << in.rdbuf();
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  ASSERT_TRUE(doc.is_object());
  ASSERT_EQ(doc["list"].size(), 1u);
  EXPECT_EQ(doc["list"][0]["_name"], "Bungalow Base");
  EXPECT_EQ(doc["list"][0]["_position"]["y"], -3.0);

  auto asked = run.Dump("asked.json");
  const auto* info = scenario::ObjectsEndingWith(asked, "Save Panel/Info")[0];
  EXPECT_EQ((*info)["activeInHierarchy"], true);
  bool question = false;
  for (auto& o : asked["objects"])
    if (o.contains("ui") && o["ui"].contains("text"))
      question = question || o["ui"]["text"] ==
                                 "The slot you're currently saving in holds a building design. Do you wish to overwrite?";
  EXPECT_TRUE(question);
  EXPECT_EQ((*scenario::ObjectsEndingWith(run.Dump("second.json"), "Save Panel")[0])["activeInHierarchy"], false);
}
