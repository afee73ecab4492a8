// Every screen and panel at phone, tablet, 16:9, 20:9 and upright sizes, measured from the
// dump in millimetres: what a child taps is big enough, far enough apart, on the
// screen, above the bottom strip and the banner, and not covered; every new part
// arrives in view beside the open panel.
#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

#include "ScenarioRunner.h"
#include "ScreenView.h"

using nlohmann::json;
using scenario::Box;
using scenario::BoxOf;
using scenario::Play;
using scenario::Target;
using scenario::View;

namespace {

struct Screen {
  const char* name;
  int width, height, dpi;
  bool phone;
  /// Upright screens keep only a narrow strip beside the open panel, so new parts are
  /// checked against the panel on landscape screens only.
  bool landscape = true;
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

constexpr Screen kScreens[] = {
    {"phone", 2400, 1080, 400, true},
    {"tablet", 2048, 1536, 264, false},
    {"wide16x9", 1920, 1080, 160, false},
    {"phone20x9", 1600, 720, 240, true},
    // The smallest phone the game is made for, and a phone's browser with its bars (915 x 360
    // CSS pixels at 2.625).
    {"smallPhone", 2400, 1080, 515, true},
    {"browserPhone", 2402, 945, 420, true},
    {"upright", 768, 1024, 160, false, false},
    {"uprightTablet", 1536, 2048, 264, false, false},
    {"uprightPhone", 1080, 2400, 400, true, false},
};

/// Checks the child's targets under `root`; grown-up ones (under any of `grownUp`) may be smaller.
void ExpectFitForSmallHands(const View& v, const std::string& state, const std::string& root, float childMm,
                            const std::vector<std::string>& grownUp = {}, const std::string& away = "") {
  SCOPED_TRACE(state);
  auto targets = v.Targets(root);
  // What is put away (the closed panel behind the rail) is not there to tap.
  if (!away.empty())
    std::erase_if(targets, [&](const Target& t) { return t.path.find(away) != std::string::npos; });
  EXPECT_FALSE(targets.empty()) << "nothing to tap under " << root;
  const Box banner = v.Banner();
  for (const Target& t : targets) {
    const bool adult = std::any_of(grownUp.begin(), grownUp.end(),
                                   [&](const std::string& g) { return t.path.find(g) != std::string::npos; });
    const float least = adult ? 9.f : childMm;
    EXPECT_GE(v.Mm(std::min(t.box.w, t.box.h)) + 0.05f, least) << t.path << " is too small";
    EXPECT_GE(t.box.x, -0.5f) << t.path << " leaves the screen";
    EXPECT_GE(t.box.y, -0.5f) << t.path << " leaves the screen";
    EXPECT_LE(t.box.Right(), v.Width() + 0.5f) << t.path << " leaves the screen";
    EXPECT_GE(v.Mm(v.Height() - t.box.Bottom()), 5.f) << t.path << " reaches into the bottom 5 mm";
    EXPECT_FALSE(t.box.Overlaps(banner)) << t.path << " lies under the banner";
    const float cx = t.box.x + t.box.w / 2, cy = t.box.y + t.box.h / 2;
    const std::string top = v.TopAt(cx, cy);
    EXPECT_TRUE(top == t.path || top.starts_with(t.path + "/")) << t.path << " is covered by " << top;
  }
  for (size_t i = 0; i < targets.size(); ++i)
    for (size_t j = i + 1; j < targets.size(); ++j) {
      const Target &a = targets[i], &b = targets[j];
      if (b.path.starts_with(a.path + "/") || a.path.starts_with(b.path + "/")) continue;
      EXPECT_FALSE(a.box.Overlaps(b.box)) << a.path << " overlaps " << b.path;
      EXPECT_GE(v.Mm(a.box.Gap(b.box)) + 0.05f, 2.f) << a.path << " is too close to " << b.path;
    }
}

// Pictures in the first two of their well's rows: the smallest phone shows those without scrolling.
const char* kPicks[][2] = {
    {"Foundation", "Bungalow_Sidings_Cobblestone"}, {"Wall", "Bungalow_Brick_Zorvanta_20221003"},
    {"Roof", "Bungalow_Roof_Metal"},                 {"Door", "Door_Rectangle_Glass_1"},
    {"Window", "Window_Shutters_1"},                 {"Garden", "Flowers_Tulips"},
};

std::string WalkScript() {
  std::string s =
      "frames 5\ndump menu.json\n"
      "click \"Settings Button\"\nwait 0.4\ndump menugate.json\n"
      "click \"Parental Gate/Card/Close Button\"\nframes 2\n"
      "click \"Play Button\"\nwait 2\ndump closed.json\n";
  s += "click \"Build Toggle\"\nwait 0.8\ndump base.json\n"
       "click \"Grid/Bungalow Base\"\nwait 0.4\n";
  for (auto& pick : kPicks)
    s += std::string("click \"") + pick[0] + " Toggle\"\nframes 2\nclick \"Grid/" + pick[1] + "\"\nwait 0.4\ndump " +
         pick[0] + ".json\n";
  s += "click \"Colour Toggle\"\nwait 0.8\ndump colour.json\n"
       "click \"Colour Toggle\"\nwait 0.6\n";
  s += "click \"Settings Button\"\nwait 0.4\ndump gate.json\n"
       "click \"Parental Gate/Card/Answers/Answer 0\"\nframes 2\n"
       "click \"Parental Gate/Card/Answers/Answer 0\"\nframes 2\n"
       "click \"Parental Gate/Card/Answers/Answer 0\"\nwait 0.3\ndump passed.json\n"
       "click \"Parental Gate/Card/Success Panel/Continue Button\"\nwait 0.4\ndump settings.json\n"
       "click \"Settings/Card/Close Button\"\nframes 2\n"
       "click \"Erase Toggle\"\nwait 0.6\ndump erase.json\nclick \"Erase Toggle\"\nwait 0.4\n"
       "click \"Save Button\"\nwait 0.4\ndump save.json\n"
       "click \"Save Panel/Card/Close Button\"\nframes 2\n"
       "click \"Hide Toggle\"\nwait 0.5\ndump picture.json\n";
  return s;
}

}  // namespace

// One case per screen, so that the screens are played side by side.
class EveryScreen : public testing::TestWithParam<Screen> {};

TEST_P(EveryScreen, FitsSmallHands) {
  const Screen& screen = GetParam();
  auto run = Play(WalkScript(),
                  {"--scene", "MainMenu", "--screen", std::to_string(screen.width) + "x" + std::to_string(screen.height),
                   "--dpi", std::to_string(screen.dpi), "--pref", "tutorial=1"});
  ASSERT_EQ(run.status, 0) << run.output;
  const float child = screen.phone ? 12.f : 15.f;

  ExpectFitForSmallHands(View(run.Dump("menu.json")), "main menu", "Interface/", child, {"Settings Button"});
  // The menu's meadow reaches both sides, however wide the screen: no bare sky beside it.
  {
    const json dump = run.Dump("menu.json");
    const json* meadow = scenario::Object(dump, "Meadow");
    ASSERT_NE(meadow, nullptr);
    const Box drawn = BoxOf((*meadow)["sprite"]["screenRect"]);
    EXPECT_LE(drawn.x, 0.5f);
    EXPECT_GE(drawn.Right(), dump["screen"]["width"].get<float>() - 0.5f);
  }
  // The grown-ups' question, in the menu and over the building, and its thank-you card.
  for (const char* state : {"menugate", "gate"})
    ExpectFitForSmallHands(View(run.Dump(std::string(state) + ".json")), state, "Interface/Parental Gate", child,
                           {"Parental Gate"});
  for (const char* state : {"menugate", "gate"}) {
    const json dump = run.Dump(std::string(state) + ".json");
    const View v(dump);
    const json* card = v.Find("Interface/Parental Gate/Card");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(BoxOf((*card)["ui"]["screenRect"]).Overlaps(v.Banner())) << state << ": the banner covers the card";
    // A grown-up reads the question whole: no answer lies over it.
    const json* question = v.Find("Interface/Parental Gate/Card/Question");
    ASSERT_NE(question, nullptr);
    for (const Target& answer : v.Targets("Interface/Parental Gate/Card/Answers/"))
      EXPECT_FALSE(answer.box.Overlaps(BoxOf((*question)["ui"]["screenRect"]))) << state << ": " << answer.path
                                                                                << " covers the question";
  }
  ExpectFitForSmallHands(View(run.Dump("passed.json")), "passed", "Interface/Parental Gate/Card/Success Panel", child,
                         {"Parental Gate"});
  ExpectFitForSmallHands(View(run.Dump("closed.json")), "closed", "Interface/Main UI", child, {"Settings Button"},
                         "/Panel Dock/");
  for (const char* state : {"base", "colour"})
    ExpectFitForSmallHands(View(run.Dump(std::string(state) + ".json")), state, "Interface/Main UI", child,
                           {"Settings Button"});
  ExpectFitForSmallHands(View(run.Dump("settings.json")), "settings", "Interface/Settings", child, {"Settings"});
  ExpectFitForSmallHands(View(run.Dump("save.json")), "save panel", "Interface/Save Panel", child);

  // Each new part arrives whole on the screen, right of the open panel and clear of the zoom.
  for (auto& pick : kPicks) {
    if (!screen.landscape) break;
    SCOPED_TRACE(pick[0]);
    const json dump = run.Dump(std::string(pick[0]) + ".json");
    const View v(dump);
    const json* panel = v.Ending("Build Panel");
    const json* zoom = v.Ending("Zoom");
    ASSERT_TRUE(panel && zoom);
    const Box open = BoxOf((*panel)["ui"]["screenRect"]);
    const json* part = scenario::Part(dump, pick[1]);
    ASSERT_NE(part, nullptr);
    const Box seen = BoxOf((*part)["sprite"]["screenRect"]);
    EXPECT_GE(seen.x, open.Right() - 1) << "under the panel";
    EXPECT_LE(seen.Right(), v.Width() + 1);
    EXPECT_GE(seen.y, -1.f);
    EXPECT_LE(seen.Bottom(), v.Height() + 1);
    // (Where the zoom waits for the panel to close, it is not there to be under.)
    if ((*zoom)["activeInHierarchy"] == true) {
      EXPECT_FALSE(seen.Overlaps(BoxOf((*zoom)["ui"]["screenRect"]))) << "under the zoom";
    }
    // A door, window or garden piece lands in free space: over at most a fifth of any part there.
    const std::string kind = pick[0];
    if (kind != "Door" && kind != "Window" && kind != "Garden") continue;
    for (auto& o : dump["objects"]) {
      const std::string path = o["path"];
      if (!path.starts_with("Building/") || path.find('/', 9) != std::string::npos || path == "Building/" + std::string(pick[1]))
        continue;
      if (o["tag"] == "Background" || !o.contains("sprite") || o["sprite"]["screenRect"].is_null()) continue;
      const Box other = BoxOf(o["sprite"]["screenRect"]);
      const float w = std::max(0.f, std::min(seen.Right(), other.Right()) - std::max(seen.x, other.x));
      const float h = std::max(0.f, std::min(seen.Bottom(), other.Bottom()) - std::max(seen.y, other.y));
      EXPECT_LE(w * h, 0.2f * other.w * other.h + 1) << pick[1] << " lands over " << path;
    }
  }

  // Erasing: the big eraser says so, over none of the controls.
  {
    const json dump = run.Dump("erase.json");
    const View v(dump);
    const json* sign = v.Ending("Erase Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_GT((*sign)["ui"]["color"][3].get<float>(), 0.5f) << "the sign shows while erasing";
    const Box drawn = BoxOf((*sign)["ui"]["screenRect"]);
    for (const Target& t : v.Targets("Interface/")) EXPECT_FALSE(drawn.Overlaps(t.box)) << "the sign covers " << t.path;
  }

  // Picture mode: only the hide toggle is left, and no banner.
  const json picture = run.Dump("picture.json");
  std::string lastBanner;
  for (auto& s : picture["services"])
    if (s["details"] == "banner shown" || s["details"] == "banner hidden") lastBanner = s["details"];
  EXPECT_EQ(lastBanner, "banner hidden");
  const auto left = View(picture).Targets("Interface/");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].path, "Interface/Hide Toggle");
}

INSTANTIATE_TEST_SUITE_P(Layout, EveryScreen, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, TheBuildScreenAdaptsToPhonesAndTabletsAndItsSettingsShowTheVersion) {
  // The screen adaptation's tablet test picks the arrangement: the dialogue box (the save
  // panel's message card) and the picture well differ between a tablet and a phone, and
  // in millimetres each is the size its arrangement gives it.
  std::map<std::string, std::pair<float, float>> wellMm, boxMm;
  for (const Screen& screen : {kScreens[0], kScreens[1]}) {
    SCOPED_TRACE(screen.name);
    auto run = Play("frames 3\nclick \"Build Toggle\"\nwait 0.8\ndump well.json\nclick \"Build Toggle\"\nwait 0.8\n"
                    "click \"Save Button\"\nwait 0.3\nclick \"Save Confirm\"\nwait 0.3\ndump box.json\n"
                    "click \"Save Panel/Info/Card/Answers/Cancel Button\"\nframes 2\nclick \"Save Panel/Card/Close Button\"\n"
                    "frames 2\nclick \"Settings Button\"\nwait 0.3\ndump settings.json\n",
                    {"--screen", std::to_string(screen.width) + "x" + std::to_string(screen.height), "--dpi",
                     std::to_string(screen.dpi), "--pref", "tutorial=1", "--pref", "parentalGateAgree=1"});
    ASSERT_EQ(run.status, 0) << run.output;
    const json wellDump = run.Dump("well.json"), boxDump = run.Dump("box.json");
    const View wells(wellDump), boxes(boxDump);
    const json* adaptation = wells.Ending("Screen Adaptation");
    ASSERT_NE(adaptation, nullptr);
    EXPECT_EQ((*adaptation)["components"][1], "AspectRationDetector");
    const Box well = BoxOf((*wells.Ending("Scroll"))["ui"]["screenRect"]);
    wellMm[screen.name] = {wells.Mm(well.w), wells.Mm(well.h)};
    const json* card = boxes.Find("Interface/Save Panel/Info/Card");
    ASSERT_NE(card, nullptr);
    ASSERT_EQ((*card)["activeInHierarchy"], true) << "the empty-building note is up";
    const Box box = BoxOf((*card)["ui"]["screenRect"]);
    boxMm[screen.name] = {boxes.Mm(box.w), boxes.Mm(box.h)};

    const json settings = run.Dump("settings.json");
    const json* version = View(settings).Ending("Version Text");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ((*version)["activeInHierarchy"], true);
    EXPECT_EQ("zorvanta " + (*version)["ui"]["text"].get<std::string>() + "\n",
              Play("quit\n", {"--version"}).output);
  }
  // A phone's well is two tiles of 14 mm wide, a tablet's three of about 20 mm.
  EXPECT_NEAR(wellMm["phone"].first, 33.5f, 0.5f);
  EXPECT_NEAR(wellMm["tablet"].first, 67.5f, 0.5f);
  EXPECT_NE(boxMm["phone"], boxMm["tablet"]);
}
