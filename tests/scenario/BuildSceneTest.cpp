// The build scene played through the real game: panels, spawning, the style
// filter, colours, sound and ads.
#include <cstdint>

#include "ScenarioRunner.h"
#include "ScreenView.h"

using nlohmann::json;
using scenario::Object;
using scenario::ObjectsEndingWith;
using scenario::kTutorialDone;
using scenario::Part;
using scenario::Play;

namespace {

// Plays scripted sessions in the real game and judges them by the JSON snapshots they leave. Play
// runs a script with the given options, a dump line in the script writes a named snapshot, and
// run.Dump reads it back once the session has ended. Each test first asserts a zero exit status,
// with the program's output as the message, because the snapshots mean little after a broken run.
// The helpers pick catalogue buttons and placed parts out of a snapshot's flat object list by
// path, tag and order.
const std::string kOpenBuild = "frames 3\nclick \"Build Toggle\"\nwait 0.5\n";

/// The picture buttons (root objects) of the panel that holds `member`. Every
/// panel is called "Grid", so the panel is told apart by its place in the dump.
std::vector<const json*> GridButtonsWith(const json& dump, const std::string& member) {
  std::string gridPath;
  for (auto* o : ObjectsEndingWith(dump, "Grid/" + member)) {
    const std::string p = (*o)["path"];
    // Cuts off the slash and the member's name: "Grid/Bungalow Base" loses 14 characters and
    // leaves "Grid".
    gridPath = p.substr(0, p.size() - member.size() - 1);
  }
  // Panels share one path, so each object with exactly that path opens a new group and the buttons
  // after it fall into that group. This relies on the dump listing a panel ahead of its own
  // buttons.
  std::vector<std::vector<const json*>> panels;
  size_t found = SIZE_MAX;
  for (auto& o : dump["objects"]) {
    const std::string p = o["path"];
    if (p == gridPath) panels.emplace_back();
    // Only direct children count: with the panel at "Grid", "Grid/A" is kept and "Grid/A/A_picker"
    // is skipped because of its second slash. The empty test comes first, so back() below has a
    // panel to return.
    if (panels.empty() || !p.starts_with(gridPath + "/") || p.find('/', gridPath.size() + 1) != std::string::npos)
      continue;
    panels.back().push_back(&o);
    if (o["name"] == member) found = panels.size() - 1;
  }
  // The pointers lead into the dump that was passed in, so it must outlive them. A member found in
  // no panel gives an empty list.
  return found == SIZE_MAX ? std::vector<const json*>{} : panels[found];
}

// Counts placed parts only: the path test leaves out objects with the same tag elsewhere in the
// scene. Inactive parts are counted too.
size_t CountParts(const json& dump, const std::string& tag) {
  size_t n = 0;
  for (auto& o : dump["objects"])
    if (o["tag"] == tag && std::string(o["path"]).starts_with("Building/")) ++n;
  return n;
}

}  // namespace

TEST(BuildScene, FirstPlayOffersTheTutorialBaseAndLocksTheWallPanelAfterOnePick) {
  const std::string wall = "Bungalow_Plain_Zorvanta_20221003";
  // Tobrik leads a first play. After his greeting the build panel is open on the
  // houses and his hand points at the bungalow; picking it moves him on. Two
  // answers (for the roof and for putting it on) bring him to the walls.
  const std::string answer = "click \"Choices/Choice Button\"\n";
  // The hand is waited for twice, since its return is the sign that the dialogue is ready for the
  // next pick; a click sent earlier could come before the panel it is meant for.
  auto run = Play(
      "waitfor \"Pointer/Start\"\nwait 0.5\ndump open.json\n"
      "click \"Grid/Bungalow Base\"\nwait 1\n" +
      answer + "wait 1\n" + answer +
      "waitfor \"Pointer/Start\"\nwait 0.5\n"
      "dump walls.json\n"
      "click \"Grid/" +
      wall +
      "\"\nwait 0.5\n"
      "dump spawned.json\n");
  ASSERT_EQ(run.status, 0) << run.output;

  auto open = run.Dump("open.json");
  auto bases = GridButtonsWith(open, "Bungalow Base");
  // The size is exact because the same panel holds nine bases once the tutorial is done, as the
  // next test counts.
  ASSERT_EQ(bases.size(), 1u) << "the tutorial's base catalogue holds only the bungalow";
  EXPECT_EQ((*bases[0])["activeInHierarchy"], true);
  for (const char* toggle : {"Base Toggle", "Wall Toggle", "Garden Toggle"})
    EXPECT_EQ((*ObjectsEndingWith(open, toggle)[0])["ui"]["isOn"], false) << toggle;
  EXPECT_EQ((*ObjectsEndingWith(open, "Build Toggle")[0])["ui"]["isOn"], true);

  auto walls = run.Dump("walls.json");
  const json* base = Part(walls, "Bungalow Base");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ((*base)["tag"], "Base");
  EXPECT_EQ((*base)["position"], json::array({0.0, -3.0, -3.0}));
  size_t shown = 0, hidden = 0;
  // The style filter switches buttons off but leaves them in the panel, so both directions are
  // checked here: a name that starts with "Bungalow" must be active, and any other must not be.
  for (const json* b : GridButtonsWith(walls, wall)) {
    const std::string name = (*b)["name"];
    const bool active = (*b)["active"];
    EXPECT_EQ(active, name.starts_with("Bungalow")) << name;
    (active ? shown : hidden)++;
  }
  // These floors keep the loop above from passing on an empty or unfiltered panel.
  EXPECT_GE(shown, 3u);
  EXPECT_GT(hidden, 20u);

  auto spawned = run.Dump("spawned.json");
  const json* part = Part(spawned, wall);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ((*part)["tag"], "Wall");
  // Tobrik puts the wall the child picked straight onto the house.
  EXPECT_TRUE(std::string((*part)["path"]).ends_with("WallAnchor/" + wall)) << (*part)["path"];
  EXPECT_EQ((*part)["sprite"]["sortingOrder"], 0);
  // The picker under the button marks the chosen wall; the full path shows that it hangs on the
  // right button.
  EXPECT_EQ(ObjectsEndingWith(spawned, "Grid/" + wall + "/" + wall + "_picker").size(), 1u);
  // Buttons hidden by the style filter are passed over; the lock is checked on those the child can
  // see.
  for (const json* b : GridButtonsWith(spawned, wall)) {
    if ((*b)["active"] == true) {
      EXPECT_EQ((*b)["ui"]["interactable"], false) << (*b)["name"];
    }
  }
}

// Walls are exclusive and doors are not. The plain wall gives way to the brick one, a second click
// on the brick one takes it off again, and three clicks on one door button leave three doors.
TEST(BuildScene, WallsReplaceAndRemoveDoorsAddAndTheBaseCatalogueIsComplete) {
  const std::string plain = "Bungalow_Plain_Zorvanta_20221003", brick = "Bungalow_Brick_Zorvanta_20221003";
  auto run = Play(kOpenBuild + "dump open.json\n"
                  "click \"Grid/Bungalow Base\"\nframes 2\n"
                  "click \"Wall Toggle\"\nframes 2\n"
                  "click \"Grid/" + plain + "\"\nframes 2\n"
                  "click \"Grid/" + brick + "\"\nframes 2\n"
                  "dump replaced.json\n"
                  "click \"Grid/" + brick + "\"\nframes 2\n"
                  "dump removed.json\n"
                  "click \"Door Toggle\"\nframes 2\n"
                  "click \"Grid/Door_Rectangle_Plain_1\"\nframes 2\n"
                  "click \"Grid/Door_Rectangle_Plain_1\"\nframes 2\n"
                  "click \"Grid/Door_Rectangle_Plain_1\"\nwait 0.4\n"
                  "dump doors.json\n",
                  kTutorialDone);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(GridButtonsWith(run.Dump("open.json"), "Bungalow Base").size(), 9u);

  auto replaced = run.Dump("replaced.json");
  EXPECT_EQ(CountParts(replaced, "Wall"), 1u);
  EXPECT_NE(Part(replaced, brick), nullptr);
  // The mark has to move with the choice: gone from the plain button, and present once on the
  // brick one.
  EXPECT_EQ(ObjectsEndingWith(replaced, plain + "_picker").size(), 0u);
  EXPECT_EQ(ObjectsEndingWith(replaced, brick + "_picker").size(), 1u);

  auto removed = run.Dump("removed.json");
  EXPECT_EQ(CountParts(removed, "Wall"), 0u);
  EXPECT_EQ(ObjectsEndingWith(removed, "_picker").size(), 0u);

  auto doors = run.Dump("doors.json");
  EXPECT_EQ(CountParts(doors, "Door"), 3u);
  // A door button gets no mark, since another click adds a door instead of taking one away.
  EXPECT_EQ(ObjectsEndingWith(doors, "Door_Rectangle_Plain_1_picker").size(), 0u);
  // The first door stands at the doors' spawn point; the next ones land beside it, each
  // covering at most a fifth of any door already there.
  std::vector<scenario::Box> placed;
  // The order of the list matters: the first door met is held to the spawn point, and each later
  // one is compared with all those before it.
  for (auto& o : doors["objects"]) {
    if (o["tag"] != "Door") continue;
    if (placed.empty()) {
      // The comparison is exact, so the f is needed: -1.6f widened to a double is about
      // -1.60000002, which differs from -1.6. The other two numbers are the same in both types.
      EXPECT_EQ(o["position"], json::array({5.5, -1.6f, -5.0}));
    }
    const json& r = o["sprite"]["screenRect"];
    const scenario::Box box{r["x"], r["y"], r["width"], r["height"]};
    for (const auto& p : placed) {
      // The shared width is the smaller right edge minus the larger left edge: spans 0 to 100 and
      // 90 to 190 share 10. Both sides are held at zero, because two negative ones, from doors
      // apart in both directions, would multiply into a false positive area.
      const float w = std::max(0.f, std::min(box.Right(), p.Right()) - std::max(box.x, p.x));
      const float h = std::max(0.f, std::min(box.Bottom(), p.Bottom()) - std::max(box.y, p.y));
      // The limit is measured on the door already there, with one unit of area as slack: a door of
      // 100 by 200 may be covered by up to 4001.
      EXPECT_LE(w * h, 0.2f * p.w * p.h + 1) << "a new door covers one already there";
    }
    placed.push_back(box);
  }
}

TEST(BuildScene, ColourModeShowsThePaletteAndAPickMovesTheMarkerAndEndsErasing) {
  // Erasing is switched on again after the palette has opened, so that the pick of a swatch has
  // something to end.
  auto run = Play(
      "frames 3\n"
      "click \"Erase Toggle\"\nframes 2\n"
      "click \"Colour Toggle\"\nwait 0.6\n"
      "click \"Erase Toggle\"\nframes 2\n"
      "dump palette.json\n"
      "click \"Swatch 1\"\nframes 2\n"
      "dump picked.json\n",
      kTutorialDone);
  ASSERT_EQ(run.status, 0) << run.output;
  auto palette = run.Dump("palette.json");
  size_t swatches = 0;
  // A swatch can be active itself while a parent hides it, so the count goes by activeInHierarchy.
  for (auto& o : palette["objects"])
    if (std::string(o["name"]).starts_with("Swatch ") && o["activeInHierarchy"] == true) ++swatches;
  EXPECT_GE(swatches, 16u);
  EXPECT_EQ((*ObjectsEndingWith(palette, "Erase Toggle")[0])["ui"]["isOn"], true);
  for (const char* toggle : {"Base Toggle", "Wall Toggle"})
    EXPECT_EQ((*ObjectsEndingWith(palette, toggle)[0])["ui"]["interactable"], false) << toggle;

  auto picked = run.Dump("picked.json");
  EXPECT_EQ((*ObjectsEndingWith(picked, "Erase Toggle")[0])["ui"]["isOn"], false);
  // Exactly one visible marker shows that the pick moved it and did not add a second.
  size_t markers = 0;
  for (auto& o : picked["objects"])
    if (o["tag"] == "Picker" && o["activeInHierarchy"] == true) ++markers;
  EXPECT_EQ(markers, 1u);
  bool colourSound = false;
  for (auto& a : picked["audio"]) colourSound = colourSound || a["clip"] == "Sounds/Colour";
  EXPECT_TRUE(colourSound);
}

// A returning player's build screen: Tobrik's dialogue runs unseen and says nothing,
// and the mixer holds the stored levels from the first frame on, undimmed.
TEST(BuildScene, AReturningPlayerHearsNoTobrikAndTheStoredLevelsFromTheFirstFrame) {
  struct Case {
    const char* label;
    // Option and value stand as separate words, ready to be added to the command line.
    std::vector<std::string> prefs;
    // The levels expected in the mixer, in decibels.
    float master, music, sfx;
  };
  // Muting acts on the master level alone: the third case expects -80 there while the music keeps
  // its stored -3.5. A level with no stored preference is expected at 0.
  const Case cases[] = {
      {"stored levels", {"--pref", "musicVolume=-12.5", "--pref", "SFXVolume=-6.5"}, 0, -12.5f, -6.5f},
      {"full levels", {}, 0, 0, 0},
      {"muted", {"--pref", "mute=1", "--pref", "musicVolume=-3.5"}, -80, -3.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = kTutorialDone;
    args.insert(args.end(), c.prefs.begin(), c.prefs.end());
    // Two looks, after one frame and after four more, catch both a late start at the stored levels
    // and a drift away from them.
    auto run = Play("frames 1\ndump first.json\nframes 4\ndump fifth.json\n", args);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"first.json", "fifth.json"}) {
      SCOPED_TRACE(name);
      const json dump = run.Dump(name);
      for (auto& a : dump["audio"]) EXPECT_FALSE(a["clip"].get<std::string>().starts_with("Voice/")) << a;
      EXPECT_FLOAT_EQ(dump["mixer"]["Master Volume"].get<float>(), c.master);
      EXPECT_FLOAT_EQ(dump["mixer"]["Music Volume"].get<float>(), c.music);
      EXPECT_FLOAT_EQ(dump["mixer"]["SFX Volume"].get<float>(), c.sfx);
    }
  }
}

TEST(BuildScene, AModeChangePlaysTheButtonSoundTwiceAndEffectsDuckTheMusic) {
  // The second dump follows the click with no wait between them, because the dip in the music has
  // to be seen before it fades back.
  auto run = Play(
      "frames 3\n"
      "dump before.json\n"
      "click \"Build Toggle\"\n"
      "dump pressed.json\n"
      "wait 1.5\n"
      "dump after.json\n",
      kTutorialDone);
  ASSERT_EQ(run.status, 0) << run.output;
  auto count = [](const json& dump) {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& a : dump["audio"]) n += a["clip"] == "Sounds/Button";
    return n;
  };
  // Button sounds may already be listed before the click, so the test goes by the difference.
  const size_t before = count(run.Dump("before.json"));
  // The mode change, then the base panel shown when the slide completes.
  EXPECT_EQ(count(run.Dump("pressed.json")) - before, 2u);
  // The effect dips the music 10 dB within its first frame and brings it back.
  EXPECT_NEAR(run.Dump("pressed.json")["mixer"]["Music Volume"].get<float>(), -10.f, 0.5f);
  // No volume is stored here, so the music rests at 0 dB; the dip reads as -10 and the recovery as
  // 0.
  EXPECT_NEAR(run.Dump("after.json")["mixer"]["Music Volume"].get<float>(), 0.f, 1e-3f);
  bool music = false;
  // The dump is kept in a variable so that it outlives the loop that refers into it.
  const json after = run.Dump("after.json");
  for (auto& a : after["audio"]) music = music || (a["clip"] == "Music/BuildLoop" && a["loop"] == true);
  EXPECT_TRUE(music);
}

TEST(BuildScene, OfflineBothAdLoadsFailAndNoAdShows) {
  auto run = Play("wait 2\ndump dump.json\n", {"--offline", "--pref", "tutorial=1"});
  ASSERT_EQ(run.status, 0) << run.output;
  auto dump = run.Dump();
  // Only the start of the message is matched, so the reason given for the failure does not matter
  // here.
  EXPECT_EQ(scenario::LogCount(dump, "HandleFailedToReceiveAd event received with message: "), 2u);
  // The hub still asks for the banner, but with nothing loaded nothing appears.
  size_t asked = 0;
  for (auto& s : dump["services"]) {
    const std::string details = s["details"];
    // Asking and showing are told apart by the exact text: the banner request is counted, while an
    // interstitial shown or anything loaded fails the test.
    asked += details == "banner shown";
    EXPECT_FALSE(details.ends_with(" loaded")) << details;
    EXPECT_NE(details, "interstitial shown");
  }
  EXPECT_EQ(asked, 1u);
}

TEST(BuildScene, OnTheDesktopTheAdsAreAskedForButNoneLoads) {
  // The family's game: online, no stand-in asked for. The desktop has no ad
  // network, so both loads fail and nothing can be drawn; the requests are made.
  auto run = Play("wait 2\ndump dump.json\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const json dump = run.Dump();
  // Here the reason is matched as well, which tells a desktop without an ad network from a mere
  // loss of connection.
  EXPECT_EQ(scenario::LogCount(dump, std::string("HandleFailedToReceiveAd event received with message: ") +
                                         "There is no ads service here: no ad is shown."),
            2u);
  size_t asked = 0;
  for (auto& s : dump["services"]) {
    const std::string details = s["details"];
    asked += details.find(" load requested (") != std::string::npos;
    EXPECT_FALSE(details.ends_with(" loaded")) << details;
  }
  EXPECT_EQ(asked, 2u) << "the banner and the interstitial are still asked for";
}

TEST(BuildScene, OnlineTheBannerShowsInTheBuildScene) {
  auto run = Play("wait 2\ndump dump.json\n", {"--ad-stand-in"});
  ASSERT_EQ(run.status, 0) << run.output;
  auto dump = run.Dump();
  // The shorter text catches a failed load whatever its message.
  EXPECT_EQ(scenario::LogCount(dump, "HandleFailedToReceiveAd"), 0u);
  size_t loaded = 0;
  for (auto& s : dump["services"]) loaded += std::string(s["details"]).find("loaded") != std::string::npos;
  EXPECT_GE(loaded, 2u);
}

TEST(BuildScene, BackWithAnUnsavedHouseKeepsItForTheNextVisitAndAnEmptyOneLeavesNoDraft) {
  const std::string wall = "Bungalow_Brick_Zorvanta_20221003";
  const std::string play = "click \"Play Button\"\nwait 2\n";
  const std::string back = "click \"Back Button\"\nwait 2\n";
  // The session starts in the main menu, so the second press of Play enters the build scene anew
  // and the house can only come back from what was kept on leaving.
  auto run = Play(play + "click \"Build Toggle\"\nwait 0.8\nclick \"Grid/Bungalow Base\"\nwait 0.4\n"
                  "click \"Wall Toggle\"\nframes 2\nclick \"Grid/" + wall + "\"\nwait 0.4\n"
                  "click \"Door Toggle\"\nframes 2\nclick \"Grid/Door_Arched_Wood_1\"\nwait 0.4\n"
                  // The wall is carried onto its anchor, so it stands on the house.
                  "click \"Build Toggle\"\nwait 1\n"
                  "touch down 0 obj:Building/" + wall + "\ntouch move 0 world:-3.89,-2.6\n"
                  "drag world:-3.89,-2.6 world:0,-2.6 8\nframes 2\ndump built.json\n" +
                  back + "dump menu.json\n" + play + "dump back.json\n",
                  {"--scene", "MainMenu", "--pref", "tutorial=1"});
  ASSERT_EQ(run.status, 0) << run.output;
  const json built = run.Dump("built.json"), again = run.Dump("back.json");
  ASSERT_NE(Part(built, wall), nullptr);
  // Asserted before the comparison below, which would prove nothing about the anchor if the wall
  // had never reached it.
  ASSERT_EQ((*Part(built, wall))["path"], "Building/Bungalow Base/WallAnchor/" + wall);
  EXPECT_EQ(run.Dump("menu.json")["scene"], "MainMenu");
  // Looked at after the whole session, so the draft is still there once the house has come back
  // from it.
  EXPECT_TRUE(std::filesystem::exists(run.File("data/Draft.json")));
  EXPECT_EQ(again["scene"], "Build");
  for (const std::string& name : {std::string("Bungalow Base"), wall, std::string("Door_Arched_Wood_1")}) {
    SCOPED_TRACE(name);
    const json *before = Part(built, name), *after = Part(again, name);
    ASSERT_NE(after, nullptr) << "the house came back";
    EXPECT_EQ((*after)["path"], (*before)["path"]) << "the wall stands on its anchor again";
    EXPECT_EQ((*after)["tag"], (*before)["tag"]);
    // A small tolerance is allowed on each axis, unlike the path, tag and components, which must
    // match exactly.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR((*after)["position"][i].get<float>(), (*before)["position"][i].get<float>(), 1e-4f);
    EXPECT_EQ((*after)["components"], (*before)["components"]) << "it can be carried and painted as before";
  }

  // A door alone, then erased: back with an empty building leaves no draft behind.
  auto cleared = Play(play + "click \"Build Toggle\"\nwait 0.8\nclick \"Door Toggle\"\nframes 2\n"
                      "click \"Grid/Door_Arched_Wood_1\"\nwait 0.4\nclick \"Build Toggle\"\nwait 1\n" + back +
                      "dump kept.json\n" + play + "click \"Erase Toggle\"\nframes 2\n"
                      "tap obj:Building/Door_Arched_Wood_1\nframes 2\n" + back + "dump gone.json\n" + play +
                      "dump empty.json\n",
                      {"--scene", "MainMenu", "--pref", "tutorial=1"});
  ASSERT_EQ(cleared.status, 0) << cleared.output;
  // A draft must have existed first; otherwise its absence at the end would not show that emptying
  // the building removes it.
  EXPECT_EQ(scenario::LogCount(cleared.Dump("kept.json"), "The house is kept as a draft"), 1u);
  EXPECT_EQ(scenario::LogCount(cleared.Dump("gone.json"), "The empty building leaves no draft."), 1u);
  EXPECT_EQ(CountParts(cleared.Dump("empty.json"), "Door"), 0u);
  EXPECT_FALSE(std::filesystem::exists(cleared.File("data/Draft.json")));
}

TEST(BuildScene, GardenPartsPressedWithThePanelOpenLieClearOfTheZoomOnceItCloses) {
  // On the smallest phones the zoom waits while the panel is open; a flower that
  // arrived where it comes back could not be taken once the panel closed.
  struct Case {
    const char* screen;
    const char* dpi;
  };
  // Size in inches is what varies: 2400 pixels are about 4.7 inches at 515 dpi but 6 at 400. The
  // last case is a phone held upright.
  for (const Case& c : {Case{"2400x1080", "515"}, Case{"2400x1080", "400"}, Case{"1920x1080", "160"},
                        Case{"2048x1536", "264"}, Case{"1080x2400", "400"}}) {
    SCOPED_TRACE(std::string(c.screen) + "@" + c.dpi);
    const auto run = Play(
        "frames 3\nclick \"Build Toggle\"\nwait 1.2\nclick \"Garden Toggle\"\nwait 0.4\n"
        "click \"Grid/Flowers_Daisy\"\nwait 0.3\nclick \"Grid/Flowers_Tulips\"\nwait 0.3\n"
        "click \"Grid/Flowers_Daisy\"\nwait 0.3\nclick \"Build Toggle\"\nwait 1.5\ndump closed.json\n",
        {"--pref", "tutorial=1", "--screen", c.screen, "--dpi", c.dpi});
    ASSERT_EQ(run.status, 0) << run.output;
    const json dump = run.Dump("closed.json");
    const json* zoom = nullptr;
    // An inactive zoom is not accepted, so the assertion below also checks that it came back when
    // the panel closed.
    for (auto& o : dump["objects"])
      if (o["path"] == "Interface/Main UI/Zoom" && o["active"] == true) zoom = &o;
    ASSERT_NE(zoom, nullptr);
    const scenario::Box zoomBox = scenario::BoxOf((*zoom)["ui"]["screenRect"]);
    int flowers = 0;
    for (auto& o : dump["objects"]) {
      // The prefix takes in daisies and tulips alike; objects without a sprite have no picture on
      // the screen to compare.
      if (!std::string(o["path"]).starts_with("Building/Flowers") || !o.contains("sprite")) continue;
      ++flowers;
      const scenario::Box part = scenario::BoxOf(o["sprite"]["screenRect"]);
      EXPECT_FALSE(part.Overlaps(zoomBox)) << o["path"];
    }
    // Guards against a loop that compared nothing. The daisy is picked twice and must count twice,
    // since garden parts add up as doors do.
    EXPECT_EQ(flowers, 3);
  }
}
