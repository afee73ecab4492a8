// A saved building opened again on the viewing screen, and its photo shared once a grown-up answers.
#include <fstream>

#include "ScenarioRunner.h"

using nlohmann::json;
using scenario::Play;

// Two play-throughs share one folder: the first builds a house and saves it into Slot3, the second
// gets build.dir as Play's reuse argument and so runs on the same data/, cache/ and config/.
// Without that argument Play would make a fresh folder, and the second run would have no Slot3 to
// open.
TEST(Viewing, ASavedHouseComesBackAndCanBeShared) {
  auto build = Play(
      "frames 3\nclick \"Build Toggle\"\nwait 1.2\n"
      "click \"Grid/Bungalow Base\"\nwait 0.3\n"
      "click \"Door Toggle\"\nframes 2\nclick \"Grid/Door_Arched_Wood_1\"\nwait 0.3\n"
      "click \"Build Toggle\"\nwait 0.6\n"
      "click \"Save Button\"\nwait 0.3\nclick Slot3\nframes 2\nclick \"Save Confirm\"\nwait 3.5\n",
      {"--pref", "tutorial=1"});
  // Stop here if the first script failed: the second run depends on what it saved, and its
  // failures would only hide the cause.
  ASSERT_EQ(build.status, 0) << build.output;

  // The same folders, from the main menu.
  auto view = Play(
      "frames 10\nclick \"Houses Button\"\nwait 2\n"
      "click Slot3\nwait 7\n"
      "dump shown.json\n"
      "click \"Share Button\"\nwait 0.5\ndump asked.json\n"
      "click \"Parental Gate/Card/Answers/Answer 0\"\nframes 2\n"
      "click \"Parental Gate/Card/Answers/Answer 0\"\nframes 2\n"
      "click \"Parental Gate/Card/Answers/Answer 0\"\nwait 0.3\n"
      "click \"Parental Gate/Card/Success Panel/Continue Button\"\nwait 2\n"
      "dump shared.json\n",
      {"--scene", "MainMenu", "--offline"}, build.dir);
  ASSERT_EQ(view.status, 0) << view.output;
  auto shown = view.Dump("shown.json");
  EXPECT_EQ(shown["scene"], "Viewing");
  // Counted, not just looked up, so that a part loaded twice fails as well as a missing one. The
  // whole path must match, so children of the base or the door add nothing.
  size_t base = 0, doors = 0;
  for (auto& o : shown["objects"]) {
    const std::string path = o["path"];
    base += path == "Building/Bungalow Base";
    doors += path == "Building/Door_Arched_Wood_1";
  }
  EXPECT_EQ(base, 1u);
  EXPECT_EQ(doors, 1u);
  // A house without a roof is looked at as built: no dashed blueprint where its roof would go.
  const json* shownBase = scenario::Object(shown, "Building/Bungalow Base");
  // Object gives null when the path is absent, so this has to end the test before the pointer is
  // followed.
  ASSERT_NE(shownBase, nullptr);
  EXPECT_EQ((*shownBase)["sprite"]["name"], "Bungalow Base Slab");

  // Sharing leaves the game: the grown-ups' question comes before the share sheet.
  auto asked = view.Dump("asked.json");
  // asked.json is written after the tap on Share but before the first answer, so a share request
  // found here would have gone out ahead of the question.
  size_t early = 0;
  for (auto& s : asked["services"]) early += s["kind"] == "share";
  EXPECT_EQ(early, 0u);
  bool gateShown = false;
  // Being in the dump is not enough: the gate also has to be active in the hierarchy to count as
  // shown.
  for (auto& o : asked["objects"]) gateShown |= o["name"] == "Parental Gate" && o["activeInHierarchy"] == true;
  EXPECT_TRUE(gateShown);

  std::ifstream png(view.File("cache/Screenshot.png"), std::ios::binary);
  EXPECT_TRUE(png) << "the photo is written to the cache folder";
  auto shared = view.Dump("shared.json");
  size_t requests = 0;
  for (auto& s : shared["services"]) requests += s["kind"] == "share";
  // Exactly one: three answers and the Continue tap together lead to a single share request.
  EXPECT_EQ(requests, 1u);
}

// Takes the colours from a dump made before the save and compares them with a dump made after
// loading in a second run. Each of the two parts is checked together with one child, the door's
// child painted and the window's not.
TEST(Viewing, APaintedPartComesBackPaintedWithTheChildThatTookThePaint) {
  // The candy door's frame takes the paint with the door; the flower box of the window does not.
  auto build = Play(
      "frames 3\nclick \"Build Toggle\"\nwait 1.5\n"
      "click \"Door Toggle\"\nframes 2\nclick \"Grid/Door_Candy_1\"\nwait 0.4\n"
      "click \"Window Toggle\"\nframes 2\nclick \"Grid/Window_FlowerBox_1\"\nwait 0.4\n"
      "click \"Colour Toggle\"\nwait 0.6\nclick \"Swatch 2\"\nframes 1\n"
      // Where parts arrive depends on the screen: the taps find them by name.
      "doubletap obj:Building/Door_Candy_1\nwait 0.3\ndoubletap obj:Building/Window_FlowerBox_1\nwait 1.2\n"
      "click \"Colour Toggle\"\nwait 0.6\n"
      "dump painted.json\n"
      "click \"Save Button\"\nwait 0.3\nclick Slot3\nframes 2\nclick \"Save Confirm\"\nwait 3.5\n",
      {"--pref", "tutorial=1", "--screen", "1280x720"});
  ASSERT_EQ(build.status, 0) << build.output;
  // Naming the Viewing scene keeps Play from adding its default, the Build scene, so this run
  // starts right at the slots without the main menu.
  auto view = Play("frames 3\nclick Slot3\nwait 7\ndump shown.json\n", {"--scene", "Viewing", "--screen", "1280x720"}, build.dir);
  ASSERT_EQ(view.status, 0) << view.output;

  // A path that is not in the dump gives a null json, which the is_array checks below turn into a
  // failure before a channel is read.
  auto colourOf = [](const json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
      if (o["path"] == path) return o["sprite"]["color"];
    return json();
  };
  const json painted = build.Dump("painted.json"), shown = view.Dump("shown.json");
  for (const char* path : {"Building/Door_Candy_1", "Building/Door_Candy_1/Frame", "Building/Window_FlowerBox_1",
                           "Building/Window_FlowerBox_1/FlowerBox"}) {
    SCOPED_TRACE(path);
    const json before = colourOf(painted, path), after = colourOf(shown, path);
    ASSERT_TRUE(before.is_array());
    ASSERT_TRUE(after.is_array());
    // The channels are red, green, blue and alpha, in that order.
    for (int channel = 0; channel < 4; ++channel)
      EXPECT_NEAR(after[channel].get<float>(), before[channel].get<float>(), 1e-4f);
  }
  // The paint really took, and only where the paint stroke put it.
  EXPECT_LT(colourOf(painted, "Building/Door_Candy_1/Frame")[1].get<float>(), 0.5f);
  // Index 1 is green: the paint brings the frame below 0.5 while the flower box stays at exactly
  // 1. The loop above could not tell this, since parts that never took paint would also look the
  // same before and after.
  EXPECT_EQ(colourOf(painted, "Building/Window_FlowerBox_1/FlowerBox")[1].get<float>(), 1.f);
}

// One build run saves twice, into Slot1 before the Night background is added and into Slot2 after
// it. One viewing run then opens both in turn, closing the first before it taps the second.
TEST(Viewing, AHouseWithoutASkyStandsOnTheMeadowAndOneWithASkyUnderIt) {
  auto build = Play(
      "frames 3\nclick \"Build Toggle\"\nwait 1.2\nclick \"Grid/Bungalow Base\"\nwait 0.3\n"
      "click \"Build Toggle\"\nwait 0.6\n"
      "click \"Save Button\"\nwait 0.3\nclick Slot1\nframes 2\nclick \"Save Confirm\"\nwait 3.5\n"
      "click \"Build Toggle\"\nwait 1.2\nclick \"Background Toggle\"\nframes 2\nclick \"Grid/Night\"\nwait 0.5\n"
      "click \"Build Toggle\"\nwait 0.6\n"
      "click \"Save Button\"\nwait 0.3\nclick Slot2\nframes 2\nclick \"Save Confirm\"\nwait 3.5\n",
      {"--pref", "tutorial=1"});
  ASSERT_EQ(build.status, 0) << build.output;
  auto view = Play("frames 3\ndump list.json\nclick Slot1\nwait 7\ndump plain.json\nclick \"Close View Button\"\nwait 2.5\n"
                   "click Slot2\nwait 7\ndump night.json\n",
                   {"--scene", "Viewing", "--offline"}, build.dir);
  ASSERT_EQ(view.status, 0) << view.output;
  // False both for an object that is inactive and for one that is absent, so the EXPECT_FALSE
  // below accepts either.
  auto active = [](const json& dump, const std::string& path) {
    const json* o = scenario::Object(dump, path);
    return o && (*o)["activeInHierarchy"] == true;
  };
  const json plain = view.Dump("plain.json"), night = view.Dump("night.json"), list = view.Dump("list.json");
  EXPECT_TRUE(active(plain, "Default Background"));
  EXPECT_TRUE(active(plain, "Building/Bungalow Base"));
  EXPECT_FALSE(active(night, "Default Background"));
  EXPECT_TRUE(active(night, "Building/Night"));
  // The slot list shows each slot's own house.
  for (const char* slot : {"Slot1", "Slot2"}) {
    // The matches are pointers into list, so list has to outlive them.
    const auto photo = scenario::ObjectsEndingWith(list, std::string("Slots/") + slot + "/Photo");
    ASSERT_FALSE(photo.empty()) << slot;
    // The expected sprite name is made from the slot's own, "Slot1 picture" for Slot1, so two
    // swapped photos would fail.
    EXPECT_EQ((*photo[0])["ui"]["sprite"], std::string(slot) + " picture");
  }
}
