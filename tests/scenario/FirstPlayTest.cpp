// The first play the way a child who cannot read plays it: only ever touching
// what Tobrik's hand points at (never an answer button), on phones, tablets, a
// 16:9 screen and upright screens. At every step the target must be on screen,
// clear of the bubble and the other controls, and under the hand; every other
// control lets a tap go by; Tobrik and his bubble leave the house in view; the end
// is the first house saved in the first free slot and the main menu.
#include <array>
#include <fstream>
#include <optional>

#include "ScenarioRunner.h"
#include "ScreenView.h"

using nlohmann::json;
using scenario::Box;
using scenario::Play;
using scenario::Run;

namespace {

std::optional<Box> UiBox(const json& o) {
  if (!o.contains("ui")) return std::nullopt;
  const json& ui = o["ui"];
  if (ui.contains("screenRect")) {
    const json& r = ui["screenRect"];
    return Box{r["x"], r["y"], r["width"], r["height"]};
  }
  if (ui.contains("rect")) return Box{ui["rect"][0], ui["rect"][1], ui["rect"][2], ui["rect"][3]};
  return std::nullopt;
}

std::optional<Box> SpriteBox(const json& o) {
  if (!o.contains("sprite") || !o["sprite"].contains("screenRect")) return std::nullopt;
  const json& r = o["sprite"]["screenRect"];
  return Box{r["x"], r["y"], r["width"], r["height"]};
}

const json* Shown(const json& dump, const std::string& suffix) {
  for (auto* o : scenario::ObjectsEndingWith(dump, suffix))
    if ((*o)["activeInHierarchy"]) return o;
  return nullptr;
}

// What the hand should be on at each step, in the order Tobrik asks for them.
enum class On { Picture, Part, Swatch, Control };
struct Step {
  const char* gesture;  // tap, drag, doubletap
  On on;
  const char* what;  // picture name start, part tag or control name
  bool panelOpen = true;  // the side panel is open while Tobrik asks
};
constexpr std::array<Step, 13> kSteps = {{
    {"tap", On::Picture, "Bungalow Base"},
    {"tap", On::Picture, "Bungalow"},  // a roof of the bungalow's style
    {"drag", On::Part, "Roof", false},
    {"tap", On::Picture, "Bungalow"},  // a wall
    {"tap", On::Picture, "Bungalow"},  // a foundation
    {"tap", On::Picture, "Door"},
    {"tap", On::Picture, "Window"},
    {"tap", On::Picture, ""},  // a garden piece
    {"tap", On::Picture, ""},  // a sky that is not the one shown
    {"tap", On::Swatch, "Swatch"},
    {"doubletap", On::Part, "Wall", false},
    {"tap", On::Control, "Save Button", false},
    {"tap", On::Control, "Save Confirm", false},
}};

// What a child also touches while Tobrik waits: the grown-ups' gear, back, hide, the
// eraser and the zoom (slid all the way near). None of them may answer.
constexpr const char* kStrayTouches =
    "tap ui:\"Settings Button\"\nframes 2\ntap ui:\"Back Button\"\nframes 2\ntap ui:\"Hide Toggle\"\nframes 2\n"
    "tap ui:\"Erase Toggle\"\nframes 2\n";
constexpr const char* kStrayZoom = "drag ui:\"Zoom Slider/Handle Area/Handle\" ui:\"Zoom/Near\" 6\nwait 0.3\n";

/// `zoomWaits`: the screen is too small for the zoom beside the open panel, which it waits for.
std::string ChildScript(bool strayTouches = false, bool zoomWaits = false) {
  std::string s = "frames 2\n";
  for (size_t i = 0; i < kSteps.size(); ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    // Long enough for the line to write past its first words: most lines start "Tap the".
    s += "waitfor \"Pointer/Start\"\nwait 1.2\ndump step" + n + ".json\n";
    if (strayTouches) {
      s += kStrayTouches;
      if (!(zoomWaits && kSteps[i].panelOpen)) s += kStrayZoom;
      s += "dump stray" + n + ".json\n";
    }
    const std::string gesture = kSteps[i].gesture;
    if (gesture == "drag")
      s += "drag ui:\"Pointer/Start\" ui:\"Pointer/Goal\" 40\n";
    else
      s += gesture + " ui:\"Pointer/Start\"\n";
  }
  return s + "wait 14\ndump end.json\n";
}

// The target's rectangle at one step, found by what it is, not by where the hand is.
std::optional<Box> TargetAt(const json& dump, const Step& step, float tipX, float tipY, std::string& name) {
  for (auto& o : dump["objects"]) {
    if (!o["activeInHierarchy"]) continue;
    const std::string path = o["path"];
    std::optional<Box> box;
    switch (step.on) {
      case On::Picture: {
        // A picture button sits right under a "Grid".
        const auto at = path.rfind("/Grid/");
        if (at == std::string::npos || path.find('/', at + 6) != std::string::npos) continue;
        if (!std::string(o["name"]).starts_with(step.what)) continue;
        if (o["ui"].contains("interactable") && !o["ui"]["interactable"]) continue;
        box = UiBox(o);
        break;
      }
      case On::Part:
        if (o["tag"] != step.what || !path.starts_with("Building/")) continue;
        box = SpriteBox(o);
        break;
      case On::Swatch:
        if (!std::string(o["name"]).starts_with("Swatch ")) continue;
        box = UiBox(o);
        break;
      case On::Control:
        if (o["name"] != step.what) continue;
        box = UiBox(o);
        break;
    }
    if (box && box->Contains(tipX, tipY)) {
      name = path;
      return box;
    }
  }
  return std::nullopt;
}

struct Size {
  const char* label;
  const char* screen;
  const char* dpi;
  float w, h;
  /// The house is at least this wide (mm) once it stands.
  float houseMm = 0;
  /// Whether the child also touches the other controls at every step.
  bool strayTouches = true;
  /// The zoom waits for the open side panel to close (no room for both).
  bool zoomWaits = false;
};

/// The most of the house's box Tobrik and his bubble may cover.
constexpr float kMostCovered = 0.15f;

/// The box around the house's parts (its base, walls, roof, foundation, door and
/// window); none before the base stands.
std::optional<Box> HouseBox(const json& dump) {
  std::optional<Box> house;
  for (auto& o : dump["objects"]) {
    const std::string path = o["path"], tag = o["tag"];
    if (!path.starts_with("Building/") || !o["activeInHierarchy"]) continue;
    if (tag != "Base" && tag != "Wall" && tag != "Roof" && tag != "Foundation" && tag != "Door" && tag != "Window")
      continue;
    const auto box = SpriteBox(o);
    if (!box || box->w <= 0) continue;
    if (!house) {
      house = box;
      continue;
    }
    const float x0 = std::min(house->x, box->x), y0 = std::min(house->y, box->y);
    const float x1 = std::max(house->Right(), box->Right()), y1 = std::max(house->Bottom(), box->Bottom());
    house = Box{x0, y0, x1 - x0, y1 - y0};
  }
  return house;
}

/// The first play ended on the menu, done, with the house it built in the first slot.
void ExpectTheFirstHouseKept(const Run& run) {
  const json end = run.Dump("end.json");
  ASSERT_TRUE(end.is_object());
  EXPECT_EQ(end["scene"], "MainMenu");
  EXPECT_EQ(end["prefs"]["tutorial"], 1);
  std::ifstream slot(run.File("data/Slot1.json"));
  ASSERT_TRUE(slot.good()) << "the first house is in the first slot";
  const std::string saved((std::istreambuf_iterator<char>(slot)), std::istreambuf_iterator<char>());
  for (const char* part : {"Bungalow Base", "Bungalow_Roof_Metal", "Door_", "Window_"})
    EXPECT_NE(saved.find(part), std::string::npos) << part;
}

float Covered(const Box& over, const Box& what) {
  const float w = std::max(0.f, std::min(over.Right(), what.Right()) - std::max(over.x, what.x));
  const float h = std::max(0.f, std::min(over.Bottom(), what.Bottom()) - std::max(over.y, what.y));
  return what.w * what.h > 0 ? w * h / (what.w * what.h) : 0;
}

void PrintTo(const Size& s, std::ostream* os) { *os << s.label; }

class FirstPlay : public testing::TestWithParam<Size> {};

TEST_P(FirstPlay, AChildFollowsTheHandFromTheFirstTapToTheSavedHouse) {
  const Size size = GetParam();
  auto run = Play(ChildScript(size.strayTouches, size.zoomWaits), {"--screen", size.screen, "--dpi", size.dpi});
  ASSERT_EQ(run.status, 0) << run.output;

  std::string lastLine;
  for (size_t i = 0; i < kSteps.size(); ++i) {
    SCOPED_TRACE(std::string(size.label) + ", step " + std::to_string(i));
    const json dump = run.Dump((i < 10 ? "step0" : "step") + std::to_string(i) + ".json");
    ASSERT_TRUE(dump.is_object());
    // No advertisement lies over Tobrik, his bubble or a card during the first play.
    for (auto& service : dump["services"]) EXPECT_NE(service["details"], "banner shown");
    // Tobrik asks something new at every step.
    const json* line = Shown(dump, "Speech Bubble/Line");
    ASSERT_NE(line, nullptr);
    const std::string said = (*line)["ui"]["text"];
    EXPECT_NE(said, lastLine);
    lastLine = said;

    const json* start = Shown(dump, "Pointer/Start");
    const json* hand = Shown(dump, "Pointer/Hand/Tip");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(hand, nullptr) << "the hand shows where to touch";
    const Box tip = *UiBox(*start);
    const float tx = tip.x + tip.w / 2, ty = tip.y + tip.h / 2;
    std::string target;
    const auto box = TargetAt(dump, kSteps[i], tx, ty, target);
    ASSERT_TRUE(box) << "the hand points at no " << kSteps[i].what;
    EXPECT_TRUE(box->Inside(size.w, size.h)) << target << " is not wholly on screen";

    // Nothing but the target's own panel lies over it.
    for (auto& o : dump["objects"]) {
      if (!o["activeInHierarchy"]) continue;
      const std::string path = o["path"], name = o["name"];
      const bool cover = name == "Speech Bubble" || name == "Tutorial Blocker" || name == "Zoom" ||
                         name == "Back Button" || name == "Hide Toggle" || name == "Choices" ||
                         (kSteps[i].on == On::Part && (name == "Build Panel" || name == "Rail"));
      if (!cover || target.starts_with(path + "/") || path == target) continue;
      // The save panel is drawn over the whole build screen, veil and all.
      if (target.starts_with("Interface/Save Panel/") && !path.starts_with("Interface/Save Panel/")) continue;
      const auto other = UiBox(o);
      if (!other || other->w <= 0) continue;
      if (name == "Tutorial Blocker")
        EXPECT_FALSE(other->Contains(tx, ty)) << path << " blocks the target";
      else
        EXPECT_FALSE(other->Overlaps(*box)) << path << " covers " << target;
    }
    // Tobrik and his bubble leave the house in view.
    const json* bubble = Shown(dump, "Speech Bubble");
    ASSERT_NE(bubble, nullptr);
    if (const auto house = HouseBox(dump)) {
      EXPECT_LE(Covered(*UiBox(*bubble), *house), kMostCovered) << "the bubble covers the house";
      if (size.houseMm > 0) {
        EXPECT_GE(house->w / (std::stof(size.dpi) / 25.4f), size.houseMm) << "the house is too small to see";
      }
    }

    // The stray touches changed nothing: no grown-ups' card, no hiding, no erasing, no
    // zoom, still the same step of the build scene.
    if (size.strayTouches) {
      const json stray = run.Dump((i < 10 ? "stray0" : "stray") + std::to_string(i) + ".json");
      ASSERT_TRUE(stray.is_object());
      EXPECT_EQ(stray["scene"], "Build") << "back answered";
      for (const char* card : {"Parental Gate", "Settings"}) {
        const json* open = Shown(stray, card);
        EXPECT_EQ(open, nullptr) << card << " opened";
      }
      for (const char* toggle : {"Hide Toggle", "Erase Toggle"}) {
        const json* before = Shown(dump, toggle);
        const json* after = Shown(stray, toggle);
        ASSERT_TRUE(before && after) << toggle;
        EXPECT_EQ((*after)["ui"]["isOn"], (*before)["ui"]["isOn"]) << toggle << " answered";
      }
      const json* zoomBefore = Shown(dump, "Zoom Slider");
      const json* zoomAfter = Shown(stray, "Zoom Slider");
      if (size.zoomWaits && kSteps[i].panelOpen) {
        EXPECT_FALSE(zoomBefore || zoomAfter) << "the zoom shows beside the open panel";
      } else {
        ASSERT_TRUE(zoomBefore && zoomAfter);
        EXPECT_EQ((*zoomAfter)["ui"]["value"], (*zoomBefore)["ui"]["value"]) << "the zoom answered";
      }
    }

    // The hand never lies over a card other than the one it points into, and Tobrik's
    // bubble over none: the child sees the whole card he asks them to use.
    const Box handBox = *UiBox(*Shown(dump, "Pointer/Hand"));
    for (auto& o : dump["objects"]) {
      const std::string path = o["path"];
      if (o["name"] != "Card" || !o["activeInHierarchy"]) continue;
      const auto card = UiBox(o);
      if (!card) continue;
      EXPECT_FALSE(card->Overlaps(*UiBox(*bubble))) << "the bubble covers " << path;
      if (!target.starts_with(path + "/")) {
        EXPECT_FALSE(card->Overlaps(handBox)) << "the hand lies over " << path;
      }
    }

    // A drag starts on the part and ends where it belongs, far enough that it must really be dragged.
    if (std::string(kSteps[i].gesture) == "drag") {
      const json* goal = Shown(dump, "Pointer/Goal");
      ASSERT_NE(goal, nullptr);
      const Box g = *UiBox(*goal);
      EXPECT_TRUE(Box({0, 0, size.w, size.h}).Contains(g.x, g.y));
      EXPECT_GT(std::hypot(g.x - tx, g.y - ty), 0.1f * std::min(size.w, size.h));
    }
  }

  ExpectTheFirstHouseKept(run);
  EXPECT_FALSE(std::ifstream(run.File("data/Slot2.json")).good());
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstPlay,
                         testing::Values(Size{"phone", "2400x1080", "400", 2400, 1080},
                                         Size{"wide", "3200x1440", "515", 3200, 1440},
                                         Size{"hd", "1920x1080", "160", 1920, 1080},
                                         Size{"tablet", "2048x1536", "264", 2048, 1536},
                                         Size{"upright", "1536x2048", "264", 1536, 2048},
                                         Size{"uprightPhone", "1080x2400", "400", 1080, 2400},
                                         Size{"smallPhone", "2400x1080", "515", 2400, 1080, 30, true, true},
                                         Size{"browserPhone", "2402x945", "420", 2402, 945, 30, true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A child who follows the hand through the building and then answers Tobrik with
// his green button at the save steps, or at one of them: the house is saved all
// the same, before he says so, and the first play ends on the main menu.
TEST(FirstPlayAnswers, TheAnswerButtonAtTheSaveStepsKeepsTheHouse) {
  struct Case {
    const char* label;
    bool answerOpen, answerTick;
  };
  for (const Case c : {Case{"both answered", true, true}, Case{"the panel answered", true, false},
                       Case{"the tick answered", false, true}}) {
    SCOPED_TRACE(c.label);
    std::string script = "frames 2\n";
    for (size_t i = 0; i < kSteps.size(); ++i) {
      const bool answer = (i == kSteps.size() - 2 && c.answerOpen) || (i == kSteps.size() - 1 && c.answerTick);
      script += "waitfor \"Pointer/Start\"\nwait 0.5\n";
      if (answer)
        script += "click \"Choice Button\"\n";
      else if (std::string(kSteps[i].gesture) == "drag")
        script += "drag ui:\"Pointer/Start\" ui:\"Pointer/Goal\" 40\n";
      else
        script += std::string(kSteps[i].gesture) + " ui:\"Pointer/Start\"\n";
    }
    // The saving panel takes its time; Tobrik must not have said the house is saved before the file is there.
    script += "frames 2\ndump pressed.json\nwait 14\ndump end.json\n";
    auto run = Play(script, {"--screen", "2400x1080", "--dpi", "400"});
    ASSERT_EQ(run.status, 0) << run.output;
    const json pressed = run.Dump("pressed.json");
    const json* line = Shown(pressed, "Speech Bubble/Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string((*line)["ui"]["text"]).find("saved. See you"), std::string::npos)
        << "said before the house is written";
    ExpectTheFirstHouseKept(run);
  }
}

// With every slot taken, the first house still goes to the first slot, but only
// after the question: nothing is replaced until someone says yes.
TEST(FirstPlaySlots, WithEverySlotFullTheSaveAsksBeforeReplacingTheFirst) {
  const std::string dir = scenario::FreshDir("full-slots");
  std::filesystem::create_directories(dir + "/data");
  const std::string old = R"({"_objectID":[{"_name":"Cottage Base","_tag":"Base"}]})";
  for (int i = 1; i <= 4; ++i) std::ofstream(dir + "/data/Slot" + std::to_string(i) + ".json") << old;
  std::string script = ChildScript();
  script = script.substr(0, script.rfind("wait 14"));
  auto run = Play(script + "wait 1\ndump asked.json\n", {"--screen", "1280x720"}, dir);
  ASSERT_EQ(run.status, 0) << run.output;
  const json asked = run.Dump("asked.json");
  const json* info = Shown(asked, "Save Panel/Info");
  ASSERT_NE(info, nullptr) << "the overwrite question is asked";
  const json* first = Shown(asked, "Slots/Slot1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((*first)["ui"]["isOn"], true);
  std::ifstream slot(run.File("data/Slot1.json"));
  const std::string kept((std::istreambuf_iterator<char>(slot)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, old);
  EXPECT_EQ(asked["scene"], "Build") << "Tobrik waits for the answer";
  for (auto& a : asked["audio"]) EXPECT_NE(a["clip"], "Voice/SlotsFull") << "in the first play he is already speaking";
}

}  // namespace

namespace {

/// Seconds at which the clips whose names start with `prefix` were played.
std::vector<double> PlayedAt(const json& dump, const std::string& prefix) {
  std::vector<double> at;
  for (auto& p : dump["audio"])
    if (p["clip"].get<std::string>().starts_with(prefix)) at.push_back(p["time"].get<double>());
  return at;
}

// A child who does nothing: after about 8 s Tobrik's hand grows and he reminds them,
// again each 15 s or so, three times in all.
TEST(FirstPlayIdle, TobrikRemindsAChildWhoDoesNothingThreeTimesAtMost) {
  auto run = Play("frames 2\nwaitfor \"Pointer/Start\"\nwait 70\ndump idle.json\n", {"--screen", "1920x1080"});
  ASSERT_EQ(run.status, 0) << run.output;
  const json idle = run.Dump("idle.json");
  ASSERT_TRUE(idle.is_object());
  // The first ask and its reminders: its own line, or the ask again where there is none.
  const std::vector<double> said = PlayedAt(idle, "Voice/FirstHouse-pickBase");
  ASSERT_EQ(said.size(), 4u) << "the ask and three reminders, no more";
  EXPECT_GE(said[1] - said[0], 8.0);
  EXPECT_LE(said[1] - said[0], 14.0) << "the first reminder comes about 8 s after the ask is heard";
  for (size_t i = 2; i < said.size(); ++i) EXPECT_NEAR(said[i] - said[i - 1], 15.0, 1.0);
  const json* hand = Shown(idle, "Pointer/Hand");
  ASSERT_NE(hand, nullptr) << "the hand still shows what to do";
  EXPECT_GT((*hand)["localScale"][0].get<float>(), 1.5f) << "the hand grew";
  EXPECT_FALSE(idle["prefs"].contains("tutorial"));
}

// Doing something else gets a gentle cue: a soft sound, and the hand starts over on the target.
TEST(FirstPlayWrong, AShortDropAndASingleTapGetAGentleCue) {
  std::string s = "frames 2\n";
  for (size_t i = 0; i < kSteps.size(); ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    s += "waitfor \"Pointer/Start\"\nwait 0.5\n";
    if (i == 2) s += "drag ui:\"Pointer/Start\" ui:\"Speech Bubble\" 20\nwait 1\ndump dropped.json\n";
    if (i == 10) s += "tap ui:\"Pointer/Start\"\nwait 1\ndump tapped.json\n";
    const std::string gesture = kSteps[i].gesture;
    if (gesture == "drag")
      s += "drag ui:\"Pointer/Start\" ui:\"Pointer/Goal\" 40\n";
    else
      s += gesture + " ui:\"Pointer/Start\"\n";
  }
  auto run = Play(s + "wait 14\ndump end.json\n", {"--screen", "1920x1080"});
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* name : {"dropped.json", "tapped.json"}) {
    SCOPED_TRACE(name);
    const json dump = run.Dump(name);
    ASSERT_TRUE(dump.is_object());
    const auto cues = PlayedAt(dump, "Sounds/No");
    ASSERT_FALSE(cues.empty()) << "a soft sound says: not quite";
    EXPECT_GT(cues.back(), dump["time"].get<double>() - 1.0);
    const json* start = Shown(dump, "Pointer/Start");
    ASSERT_NE(start, nullptr) << "the hand shows the target again";
  }
  // Still asked: the roof waits off its place, the wall is not painted yet.
  const json dropped = run.Dump("dropped.json");
  const json* roof = nullptr;
  for (auto& o : dropped["objects"])
    if (o["tag"] == "Roof" && std::string(o["path"]).starts_with("Building/")) roof = &o;
  ASSERT_NE(roof, nullptr);
  EXPECT_EQ(std::string((*roof)["path"]).find("RoofAnchor"), std::string::npos) << "a short drop does not put it on";
  EXPECT_EQ(run.Dump("end.json")["scene"], "MainMenu") << "the first play still ends";
}

}  // namespace
