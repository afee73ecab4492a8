// The child's finger on the building, played through the real game: carrying,
// snapping, recolouring, the garden tools and the eraser.
#include <cmath>

#include "ScenarioRunner.h"

using nlohmann::json;
using scenario::ObjectsEndingWith;
using scenario::kTutorialDone;
using scenario::Part;
using scenario::Play;

namespace {

const std::string kWall = "Bungalow_Plain_Zorvanta_20221003";
const std::string kRoof = "Bungalow_Roof_Metal";

// Opens the build panel and lets the camera settle beside it.
const std::string kOpen = "frames 3\nclick \"Build Toggle\"\nwait 1.5\n";

std::string Pick(const std::string& category, const std::string& part) {
  return "click \"" + category + " Toggle\"\nframes 2\nclick \"Grid/" + part + "\"\nwait 0.4\n";
}

/// A finger that lands at (x, y), takes the part with a tiny first movement and
/// carries it by (dx, dy) before lifting: the part moves by exactly (dx, dy).
std::string Carry(float x, float y, float dx, float dy) {
  auto at = [](float px, float py) { return "world:" + std::to_string(px) + "," + std::to_string(py); };
  std::string s = "touch down 0 " + at(x, y) + "\n";
  s += "touch move 0 " + at(x + 0.01f, y) + "\n";
  for (int i = 1; i <= 8; ++i) s += "touch move 0 " + at(x + 0.01f + dx * i / 8, y + dy * i / 8) + "\n";
  s += "touch up 0 " + at(x + 0.01f + dx, y + dy) + "\nframes 2\n";
  return s;
}

std::vector<float> Position(const json* o) { return (*o)["position"].get<std::vector<float>>(); }

void ExpectAt(const json* o, float x, float y, float tolerance = 1e-3f) {
  ASSERT_NE(o, nullptr);
  auto p = Position(o);
  EXPECT_NEAR(p[0], x, tolerance);
  EXPECT_NEAR(p[1], y, tolerance);
}

}  // namespace

TEST(Manipulation, WallsAndRoofsSnapOntoTheirAnchorsAndGardenNeverDoes) {
  // On this screen walls arrive at (-3.9,-2.6), roofs at (-3.45,1.5) and daisies at
  // (5.5,-4.3), in view beside the open panel; the bungalow's wall anchor is at (0,-2.6),
  // its roof anchor at (0,-0.12).
  auto run = Play(kOpen + Pick("Base", "Bungalow Base") + Pick("Wall", kWall) + Pick("Roof", kRoof) +
                      Pick("Garden", "Flowers_Daisy") +
                      Carry(-3.9f, -1.6f, 3.9f, 0) +          // onto the wall anchor
                      Carry(-3.45f, 2.f, 6.35f, -1.62f) +         // 2.9 right of the roof anchor
                      Carry(5.5f, -3.6f, -5.5f, 4.18f) +          // a daisy right on the roof anchor
                      "dump dump.json\n",
                  kTutorialDone);
  ASSERT_EQ(run.status, 0) << run.output;
  auto dump = run.Dump();
  const json* wall = Part(dump, kWall);
  const json* roof = Part(dump, kRoof);
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(roof, nullptr);
  EXPECT_EQ((*wall)["path"], "Building/Bungalow Base/WallAnchor/" + kWall);
  EXPECT_EQ((*roof)["path"], "Building/Bungalow Base/RoofAnchor/" + kRoof);
  EXPECT_EQ((*roof)["localPosition"], json::array({0.0, 0.0, 0.0}));
  ExpectAt(roof, 0, -0.12f);
  EXPECT_NEAR(Position(roof)[2], -4.f, 1e-4f) << "a snapped part takes its anchor's depth";
  const json* daisy = Part(dump, "Flowers_Daisy");
  EXPECT_EQ((*daisy)["path"], "Building/Flowers_Daisy");
  ExpectAt(daisy, 0, -0.12f, 0.01f);
  EXPECT_EQ(scenario::LogCount(dump, "Not the right one."), 0u);
}

TEST(Manipulation, ARoofJustOutOfReachOrOfAnotherStyleStaysWhereItIsDropped) {
  // Picked before the barn so the style filter still offers it.
  auto near = Play(kOpen + Pick("Base", "Bungalow Base") + Pick("Roof", kRoof) +
                       Carry(-3.45f, 2.f, 6.5f, -1.62f) + "dump dump.json\n",
                   kTutorialDone);
  ASSERT_EQ(near.status, 0) << near.output;
  auto nearDump = near.Dump();
  EXPECT_EQ((*Part(nearDump, kRoof))["path"], "Building/" + kRoof);
  ExpectAt(Part(nearDump, kRoof), 3.05f, -0.12f, 0.01f);

  auto barn = Play(kOpen + Pick("Roof", kRoof) + Pick("Base", "Barn Base") +
                       Carry(-3.45f, 2.f, 3.95f, -1.2f) + "dump dump.json\n",
                   kTutorialDone);
  ASSERT_EQ(barn.status, 0) << barn.output;
  auto barnDump = barn.Dump();
  EXPECT_EQ((*Part(barnDump, kRoof))["path"], "Building/" + kRoof);
  EXPECT_GE(scenario::LogCount(barnDump, "Not the right one."), 1u);
}

TEST(Manipulation, OnlyAMovingFingerCarriesAPartAndUiDropsIt) {
  auto run = Play(kOpen + Pick("Wall", kWall) +
                      "tap world:-3.9,-1.6\nframes 2\ndump tapped.json\n"
                      // From empty sky onto the wall, then 2 units further right.
                      "touch down 0 world:-1.9,3\n"
                      "touch move 0 world:-2.9,-1\n"
                      "touch move 0 world:-0.9,-1\n"
                      "touch up 0 world:-0.9,-1\nframes 2\ndump slid.json\n"
                      // Carried, then the finger slides onto the panel: dropped where it was.
                      "touch down 0 world:-1.9,-1\n"
                      "touch move 0 world:-2.4,-1\n"
                      "touch move 0 world:-2.9,-1\n"
                      "touch move 0 ui:\"Grid/" + kWall + "\"\n"
                      "touch up 0 ui:\"Grid/" + kWall + "\"\nframes 2\ndump dropped.json\n",
                  kTutorialDone);
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectAt(Part(run.Dump("tapped.json"), kWall), -3.9f, -2.6f);
  ExpectAt(Part(run.Dump("slid.json"), kWall), -1.9f, -2.6f, 0.01f);
  // Taken at -2.4 (its first movement), carried to -2.9, then the finger reached the panel.
  ExpectAt(Part(run.Dump("dropped.json"), kWall), -2.4f, -2.6f, 0.01f);
}

TEST(Manipulation, ADoubleTapPaintsThePartAndItsColouredChildOverOneSecond) {
  const std::string colourMode = kOpen + Pick("Door", "Door_Candy_1") + "click \"Colour Toggle\"\nwait 0.6\n";
  auto run = Play(colourMode + "click \"Swatch 2\"\nframes 1\n" +  // a warm red

                      "doubletap world:5.5,-1.6\nwait 0.5\ndump half.json\nwait 0.7\ndump done.json\n",
                  kTutorialDone);
  ASSERT_EQ(run.status, 0) << run.output;
  auto colourOf = [](const json& dump, bool child) {
    for (auto& o : dump["objects"]) {
      const std::string p = o["path"];
      if (p == "Building/Door_Candy_1" && !child) return o["sprite"]["color"];
      if (p.starts_with("Building/Door_Candy_1/") && child && o["tag"] == "Colored") return o["sprite"]["color"];
    }
    return json();
  };
  const json done = run.Dump("done.json"), half = run.Dump("half.json");
  for (bool child : {false, true}) {
    SCOPED_TRACE(child ? "the coloured child" : "the door");
    const json end = colourOf(done, child), mid = colourOf(half, child);
    ASSERT_TRUE(end.is_array());
    EXPECT_NEAR(end[0].get<float>(), 1.f, 1e-3f);
    EXPECT_NEAR(end[1].get<float>(), 0.42f, 1e-3f);
    EXPECT_NEAR(end[2].get<float>(), 0.42f, 1e-3f);
    EXPECT_GT(mid[1].get<float>(), 0.45f) << "still on its way at half a second";
    EXPECT_LT(mid[1].get<float>(), 0.99f);
  }
}

TEST(Manipulation, GardenToolsWorkOnceTheTutorialIsDone) {
  std::string presses;
  for (int i = 0; i < 4; ++i) presses += "click Grow\nframes 8\n";
  presses += "dump grown.json\n";
  for (int i = 0; i < 12; ++i) presses += "click Shrink\nframes 8\n";  // 1.3 down to 0.3 is ten steps
  presses += "dump shrunk.json\n";
  for (int i = 0; i < 5; ++i) presses += "click Forward\nframes 8\n";
  presses += "dump forward.json\n";
  for (int i = 0; i < 14; ++i) presses += "click Back\nframes 8\n";
  presses += "dump back.json\n";
  for (int i = 0; i < 24; ++i) presses += "click \"Turn Left\"\nframes 8\n";
  presses += "dump turned.json\n";
  const std::string select = kOpen + Pick("Garden", "Tree_Round") + "click \"Build Toggle\"\nwait 1\n" +
                             "tap world:5.5,-2\ndump touched.json\nwait 0.3\ndump selected.json\n";
  auto run = Play(select + presses, kTutorialDone);
  ASSERT_EQ(run.status, 0) << run.output;

  auto touched = run.Dump("touched.json");
  EXPECT_EQ((*ObjectsEndingWith(touched, "Garden Tools")[0])["activeInHierarchy"], true);
  EXPECT_EQ((*Part(touched, "Tree_Round"))["sprite"]["material"], "Default");
  EXPECT_EQ((*Part(run.Dump("selected.json"), "Tree_Round"))["sprite"]["material"], "Outline");

  auto scaleOf = [&](const char* file) { return (*Part(run.Dump(file), "Tree_Round"))["localScale"]; };
  EXPECT_NEAR(scaleOf("grown.json")[0].get<float>(), 1.3f, 1e-5f);
  EXPECT_NEAR(scaleOf("shrunk.json")[1].get<float>(), 0.3f, 1e-5f);
  auto orderOf = [&](const char* file) { return (*Part(run.Dump(file), "Tree_Round"))["sprite"]["sortingOrder"]; };
  EXPECT_EQ(orderOf("forward.json"), 10);
  EXPECT_EQ(orderOf("back.json"), -2);
  const float turned = (*Part(run.Dump("turned.json"), "Tree_Round"))["rotation"].get<float>();
  EXPECT_NEAR(std::remainder(turned, 360.f), 0.f, 1e-3f);

  // Before the tutorial is finished no decoration is selected; a first play is led by
  // Tobrik, so that case is checked in-process (tests/game/manipulation).
}

TEST(Manipulation, TheEraserTakesWhatASingleTapTouches) {
  auto run = Play(kOpen + Pick("Wall", kWall) + Pick("Door", "Door_Rectangle_Plain_1") +
                      "click \"Build Toggle\"\nwait 1\n"
                      "click \"Erase Toggle\"\nframes 2\n"
                      // A slide from the sky onto the door erases nothing.
                      "touch down 0 world:5.5,3\ntouch move 0 world:5.5,0\ntouch move 0 world:5.5,-1.6\n"
                      "touch up 0 world:5.5,-1.6\nframes 2\ndump slid.json\n"
                      "tap world:-3.9,-1.6\nframes 2\ndump erased.json\n"
                      "click \"Build Toggle\"\nwait 0.6\ndump reopened.json\n",
                  kTutorialDone);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(Part(run.Dump("slid.json"), "Door_Rectangle_Plain_1"), nullptr);
  auto erased = run.Dump("erased.json");
  EXPECT_EQ(Part(erased, kWall), nullptr);
  EXPECT_EQ(ObjectsEndingWith(erased, kWall + "_picker").size(), 0u) << "the wall's marker goes with it";
  size_t eraseSounds = 0;
  for (auto& a : erased["audio"]) eraseSounds += a["clip"] == "Sounds/Erase";
  EXPECT_EQ(eraseSounds, 1u);
  EXPECT_EQ((*ObjectsEndingWith(run.Dump("reopened.json"), "Erase Toggle")[0])["ui"]["isOn"], false);
}

TEST(Manipulation, ACarryAcrossTheGardenToolsGoesOnAndATapOnTheSkyPutsThemAway) {
  // The daisy is selected, so its tools are up; the finger then takes it along the lawn
  // and lifts in the middle of the tools.
  auto run = Play(kOpen + Pick("Garden", "Flowers_Daisy") + "click \"Build Toggle\"\nwait 1\n" +
                      "tap world:5.5,-3.6\nwait 0.3\n"
                      "touch down 0 world:5.5,-3.6\ntouch move 0 world:5.51,-3.6\n"
                      "touch move 0 world:3,-3.6\ntouch move 0 ui:\"Garden Tools\"\n"
                      "touch move 0 ui:\"Garden Tools\"\ndump carried.json\n"
                      "touch up 0 ui:\"Garden Tools\"\nframes 2\ndump dropped.json\n"
                      "tap world:0,5\nframes 2\ndump sky.json\n",
                  kTutorialDone);
  ASSERT_EQ(run.status, 0) << run.output;
  auto dropped = run.Dump("dropped.json");
  const json* tools = ObjectsEndingWith(dropped, "Garden Tools")[0];
  EXPECT_EQ((*tools)["activeInHierarchy"], true);
  const auto& bar = (*tools)["ui"]["screenRect"];
  const auto& daisy = (*Part(dropped, "Flowers_Daisy"))["sprite"]["screenRect"];
  const float barMiddle = bar["x"].get<float>() + bar["width"].get<float>() / 2;
  const float daisyMiddle = daisy["x"].get<float>() + daisy["width"].get<float>() / 2;
  EXPECT_NEAR(daisyMiddle, barMiddle, bar["width"].get<float>() / 8) << "the carry went on over the tools";

  auto sky = run.Dump("sky.json");
  EXPECT_EQ((*ObjectsEndingWith(sky, "Garden Tools")[0])["activeInHierarchy"], false);
  EXPECT_EQ((*Part(sky, "Flowers_Daisy"))["sprite"]["material"], "Default");
}
