// The first play the way a child who cannot read plays it: only ever touching
// what Tobrik's hand points at (never an answer button), on a phone, a tablet
// and a 16:9 screen. At every step the target must be on screen, clear of the
// bubble and the other controls, and under the hand; the end is the first house
// saved in the first free slot and the main menu.
#include <array>
#include <fstream>
#include <optional>

#include "ScenarioRunner.h"

using nlohmann::json;
using scenario::Box;
using scenario::Play;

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
};
constexpr std::array<Step, 13> kSteps = {{
    {"tap", On::Picture, "Bungalow Base"},
    {"tap", On::Picture, "Bungalow"},  // a roof of the bungalow's style
    {"drag", On::Part, "Roof"},
    {"tap", On::Picture, "Bungalow"},  // a wall
    {"tap", On::Picture, "Bungalow"},  // a foundation
    {"tap", On::Picture, "Door"},
    {"tap", On::Picture, "Window"},
    {"tap", On::Picture, ""},  // a garden piece
    {"tap", On::Picture, ""},  // a sky that is not the one shown
    {"tap", On::Swatch, "Swatch"},
    {"doubletap", On::Part, "Wall"},
    {"tap", On::Control, "Save Button"},
    {"tap", On::Control, "Save Confirm"},
}};

std::string ChildScript() {
  std::string s = "frames 2\n";
  for (size_t i = 0; i < kSteps.size(); ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    s += "waitfor \"Pointer/Start\"\nwait 0.5\ndump step" + n + ".json\n";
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
};

void PrintTo(const Size& s, std::ostream* os) { *os << s.label; }

class FirstPlay : public testing::TestWithParam<Size> {};

TEST_P(FirstPlay, AChildFollowsTheHandFromTheFirstTapToTheSavedHouse) {
  const Size size = GetParam();
  auto run = Play(ChildScript(), {"--screen", size.screen, "--dpi", size.dpi});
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
      const auto other = UiBox(o);
      if (!other || other->w <= 0) continue;
      if (name == "Tutorial Blocker")
        EXPECT_FALSE(other->Contains(tx, ty)) << path << " blocks the target";
      else
        EXPECT_FALSE(other->Overlaps(*box)) << path << " covers " << target;
    }
    // A drag starts on the part and ends where it belongs, far enough that it must really be dragged.
    if (std::string(kSteps[i].gesture) == "drag") {
      const json* goal = Shown(dump, "Pointer/Goal");
      ASSERT_NE(goal, nullptr);
      const Box g = *UiBox(*goal);
      EXPECT_TRUE(Box({0, 0, size.w, size.h}).Contains(g.x, g.y));
      EXPECT_GT(std::hypot(g.x - tx, g.y - ty), 0.1f * size.h);
    }
  }

  const json end = run.Dump("end.json");
  ASSERT_TRUE(end.is_object());
  EXPECT_EQ(end["scene"], "MainMenu");
  EXPECT_EQ(end["prefs"]["tutorial"], 1);
  std::ifstream slot(run.File("data/Slot1.json"));
  ASSERT_TRUE(slot.good()) << "the first house is in the first slot";
  const std::string saved((std::istreambuf_iterator<char>(slot)), std::istreambuf_iterator<char>());
  for (const char* part : {"Bungalow Base", "Bungalow_Roof_Metal", "Door_", "Window_"})
    EXPECT_NE(saved.find(part), std::string::npos) << part;
  EXPECT_FALSE(std::ifstream(run.File("data/Slot2.json")).good());
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstPlay,
                         testing::Values(Size{"phone", "2400x1080", "400", 2400, 1080},
                                         Size{"tablet", "2048x1536", "264", 2048, 1536},
                                         Size{"wide", "1280x720", "160", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.label); });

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
