// The automation tool itself: errors, repeatability, and the dump's shape.
#include <fstream>
#include <iterator>

#include "ScenarioRunner.h"

using scenario::Play;

TEST(Automation, ScriptErrorsGiveStatusTwoWithTheirLine) {
  struct Case {
    const char* script;
    const char* expected;
  };
  // The nan and inf rows matter because the standard number parsers, such as strtod, accept those
  // words, so a check for "is it a number" alone would let them through.
  const Case cases[] = {
      {"frames 2\njump 3,4\n", "script line 2: unknown command \"jump\""},
      {"# a comment\n\ntap 12;40\n", "script line 3: tap needs one point"},
      {"frames 1\nclick \"No Such Button\"\n", "script line 2: no UI element is found at \"No Such Button\""},
      {"tap obj:/Nowhere/Part\n", "script line 1: no object is found at \"/Nowhere/Part\""},
      {"tap obj:/Nowhere/Part+0,0.5\n", "script line 1: no object is found at \"/Nowhere/Part\""},
      {"tap obj:Building+0;1\n", "script line 1: tap needs one point"},
      {"drag 1,1\n", "script line 1: drag needs two points"},
      {"click \"open quote\n", "script line 1: a double quote is not closed"},
      {"frames 1\nwait nan\n", "script line 2: wait needs seconds"},
      {"wait inf\n", "script line 1: wait needs seconds"},
      {"wait -inf\n", "script line 1: wait needs seconds"},
      {"tap nan,40\n", "script line 1: tap needs one point"},
      {"monkey\n", "script line 1: monkey needs a number of touches"},
      {"monkey 10 -3\n", "script line 1: the monkey's seed must be a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto run = Play(c.script);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
  }
}

// Both the game's seed (7) and the monkey's own (the 5 in "monkey 4 5") are fixed, so even the
// random touches must repeat.
TEST(Automation, SameScriptAndSeedGiveTheSameDumpAndPicture) {
  const std::string script =
      "frames 5\n"
      "click \"Build Toggle\"\n"
      "wait 0.5\n"
      "click \"Grid/Bungalow Base\"\n"
      "drag 1500,500 1400,600 6\n"
      "doubletap 960,540\n"
      "monkey 4 5\n"
      "wait 0.3\n"
      "screenshot shot.png\n"
      "dump dump.json\n";
  auto first = Play(script, {"--seed", "7", "--pref", "tutorial=1"});
  auto second = Play(script, {"--seed", "7", "--pref", "tutorial=1"});
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  // Dumps are compared as parsed JSON, the pictures further down byte for byte.
  EXPECT_EQ(first.Dump(), second.Dump());
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string a = bytes(first.File("shot.png")), b = bytes(second.File("shot.png"));
  // Two missing files would both read as empty strings and compare equal; the size check rules
  // that out.
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, b);
}

TEST(Automation, DumpDescribesTheSceneAndWhatHappened) {
  auto run = Play(
      "frames 2\n"
      "click \"Build Toggle\"\n"
      "wait 0.5\n"
      "dump dump.json\n",
      {"--pref", "tutorial=1"});
  ASSERT_EQ(run.status, 0) << run.output;
  auto dump = run.Dump();
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["scene"], "Build");
  // Two frames and half a second must pass 30 frames: at 60 a second that is 2 + 30 = 32, before
  // counting any the click takes.
  EXPECT_GT(dump["frame"].get<int>(), 30);
  for (const char* key : {"screen", "objects", "prefs", "log", "audio", "mixer", "services"}) EXPECT_TRUE(dump.contains(key)) << key;
  EXPECT_EQ(dump["prefs"]["tutorial"], 1);
  EXPECT_TRUE(dump["mixer"].contains("Music Volume"));
  auto toggles = scenario::ObjectsEndingWith(dump, "Build Toggle");
  ASSERT_EQ(toggles.size(), 1u);
  // Shows that the scripted click really switched the toggle, not merely that the button was
  // found.
  EXPECT_EQ((*toggles[0])["ui"]["isOn"], true);
  const auto& rect = (*toggles[0])["ui"]["screenRect"];
  EXPECT_GT(rect["width"].get<float>(), 40.f) << "a touch target a child can hit";
  EXPECT_LE(rect["x"].get<float>() + rect["width"].get<float>(), dump["screen"]["width"].get<float>());
  EXPECT_GT(dump["screen"]["dpi"].get<float>(), 0.f);
}

TEST(Automation, TheRemindersDateComesFromTheDeviceClockSoRunsRepeat) {
  // Returns the first scheduled notification, passing over other notification entries. With none
  // it returns an empty string, so the comparison fails and shows what was expected.
  auto reminder = [](const nlohmann::json& dump) {
    for (auto& s : dump["services"])
      if (s["kind"] == "notifications" && s["details"].get<std::string>().starts_with("scheduled"))
        return s["details"].get<std::string>();
    return std::string();
  };
  const std::string script = "frames 3\ndump dump.json\n";
  auto first = Play(script, {"--scene", "MainMenu"});
  auto second = Play(script, {"--scene", "MainMenu"});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(reminder(first.Dump()), "scheduled #1 \"Builder Tobrik misses you!\" on channel_id at 2026-06-13 10:00:00");
  EXPECT_EQ(first.Dump(), second.Dump());
  // Over the end of a year, at the clock time it was set on.
  auto christmas = Play(script, {"--scene", "MainMenu", "--clock", "2026-12-25 09:30"});
  ASSERT_EQ(christmas.status, 0) << christmas.output;
  // Twelve days on: six take 25 December to the 31st, six more reach 6 January, with 09:30
  // unchanged. The same step back from 13 June puts the clock of a run without --clock at 1 June,
  // 10:00.
  EXPECT_EQ(reminder(christmas.Dump()),
            "scheduled #1 \"Builder Tobrik misses you!\" on channel_id at 2027-01-06 09:30:00");
  // Well formed, but no such day exists. It has to be refused with status 2, not rolled over into
  // March as mktime would do.
  auto bad = Play(script, {"--scene", "MainMenu", "--clock", "2026-02-30 09:30"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("--clock needs a date and time"), std::string::npos) << bad.output;
}

// 3e38 is just below the largest float, about 3.4e38, so adding two such values already gives
// infinity, and converting even 1e30 to an int is undefined behaviour.
TEST(Automation, TouchesAsFarAsANumberGoesAreTouchesOfNothing) {
  // Any finite point a script names reaches the touch tests of every screen, the
  // first play's included; none of them may overflow on the way (the sanitizer
  // build would stop the game).
  const std::string far =
      "frames 3\ntap 1e30,1e30\ntap -1e30,3e38\ntap world:1e30,-1e30\ndrag 1e30,1e30 -1e30,5 3\n"
      "doubletap world:-3e38,3e38\nframes 2\ndump far.json\n";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--scene", "Build", "--pref", "tutorial=1"}, {"--scene", "Build"}, {"--scene", "Viewing"}}) {
    // The scene name must stay second in each row, since it is read here and compared with the
    // dump below. Only the row with the tutorial preference has more than two arguments, so it
    // alone is marked as returning.
    SCOPED_TRACE(args[1] + (args.size() > 2 ? " (returning)" : ""));
    const auto run = Play(far, args);
    ASSERT_EQ(run.status, 0) << run.output;
    // Still the scene it began in: no far touch landed on a control that leads elsewhere.
    EXPECT_EQ(run.Dump("far.json")["scene"], args[1]);
  }
}

TEST(Automation, TheDemoBuildsItsHouseAtEveryScreenSize) {
  // The demo (tools/demo.script, what scripts/play shows) carries each part from
  // where it lands, so it builds the same house wherever the parts arrive.
  std::ifstream in(std::string(ZORVANTA_TEST_DIR) + "/../tools/demo.script");
  const std::string demo(std::istreambuf_iterator<char>(in), {});
  // An unreadable file gives an empty string, so a wrong path stops here and not as a puzzling
  // missing wall.
  ASSERT_FALSE(demo.empty());
  // Three landscape shapes, from 4:3 to very wide, and one portrait.
  for (const char* screen : {"1920x1080", "2400x1080", "2048x1536", "1080x2400"}) {
    SCOPED_TRACE(screen);
    auto run = Play(demo, {"--pref", "tutorial=1", "--scene", "MainMenu", "--screen", screen, "--dpi",
                           std::string(screen) == "2048x1536" ? "264" : "400"});
    ASSERT_EQ(run.status, 0) << run.output;
    const auto dump = run.Dump("demo.json");
    for (const char* placed : {"Bungalow Base/WallAnchor/Bungalow_Brick_Zorvanta_20221003",
                               "Bungalow Base/RoofAnchor/Bungalow_Roof_Tiles"}) {
      bool found = false;
      // The whole path is compared, so a wall or roof that exists but hangs from anything other
      // than its anchor on the base does not count.
      for (auto& o : dump["objects"]) found = found || o["path"] == std::string("Building/") + placed;
      EXPECT_TRUE(found) << placed;
    }
    // The eraser took the tulips away.
    for (auto& o : dump["objects"]) EXPECT_FALSE(std::string(o["path"]).starts_with("Building/Flowers_Tulips"));
  }
}
