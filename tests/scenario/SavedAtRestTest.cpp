// What is saved is the house at rest, whatever a child did before: seeded random
// touches on the build screen, a save straight after them (motions may still
// play), and then the slot is read back. Its records must equal the building as
// it stands once every motion has ended (name, place, size, colour, layer), and
// the viewing screen must build the same house from it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "ScenarioRunner.h"

namespace saved_at_rest_test {
namespace {

using json = nlohmann::json;
using scenario::Play;

struct Record {
  std::string name;
  float x, y, z, sx, sy, r, g, b, a;
  int layer;
  auto Key() const { return std::tie(name, x, y, z); }
};

bool Near(const Record& p, const Record& q) {
  const auto close = [](float u, float v) { return std::abs(u - v) < 1e-3f; };
  return p.name == q.name && close(p.x, q.x) && close(p.y, q.y) && close(p.z, q.z) && close(p.sx, q.sx) &&
         close(p.sy, q.sy) && close(p.r, q.r) && close(p.g, q.g) && close(p.b, q.b) && close(p.a, q.a) &&
         p.layer == q.layer;
}

std::ostream& operator<<(std::ostream& os, const Record& p) {
  return os << p.name << " at " << p.x << "," << p.y << "," << p.z << " size " << p.sx << "," << p.sy << " colour "
            << p.r << "," << p.g << "," << p.b << "," << p.a << " layer " << p.layer;
}

std::vector<Record> Sorted(std::vector<Record> list) {
  std::sort(list.begin(), list.end(), [](const Record& p, const Record& q) { return p.Key() < q.Key(); });
  return list;
}

bool IsPartTag(const std::string& tag) {
  for (const char* t : {"Base", "Roof", "Wall", "Foundation", "Background", "Garden", "Door", "Window"})
    if (tag == t) return true;
  return false;
}

/// The building's parts as the dump shows them: on the build screen by their tags,
/// on the viewing screen (where nothing is tagged) the pictures right in the building.
std::vector<Record> PartsIn(const json& dump) {
  const bool viewing = dump["scene"] == "Viewing";
  std::vector<Record> parts;
  for (auto& o : dump["objects"]) {
    const std::string path = o["path"];
    if (!path.starts_with("Building/") || !o.contains("sprite")) continue;
    if (viewing ? path.find('/', 9) != std::string::npos : !IsPartTag(o["tag"])) continue;
    const json &p = o["position"], &s = o["localScale"], &c = o["sprite"]["color"];
    parts.push_back({o["name"], p[0], p[1], p[2], s[0], s[1], c[0], c[1], c[2], c[3], o["sprite"]["sortingOrder"]});
  }
  return Sorted(parts);
}

/// The records of a saved building.
std::vector<Record> RecordsIn(const json& slot) {
  std::vector<Record> records;
  for (auto& r : slot["list"]) {
    const json &p = r["_position"], &s = r["_scale"], &c = r["_color"];
    records.push_back({r["_name"], p["x"], p["y"], p["z"], s["x"], s["y"], c["r"], c["g"], c["b"], c["a"], r["_layer"]});
  }
  return Sorted(records);
}

void ExpectSame(const std::vector<Record>& saved, const std::vector<Record>& shown) {
  ASSERT_EQ(saved.size(), shown.size());
  for (size_t i = 0; i < saved.size(); ++i) EXPECT_TRUE(Near(saved[i], shown[i])) << saved[i] << "\nvs " << shown[i];
}

class SavedAtRest : public ::testing::TestWithParam<int> {};

TEST_P(SavedAtRest, TheSlotHoldsTheHouseAsItStandsAfterRandomTouches) {
  const int seed = GetParam();
  // A house to start from, so the touches find parts to carry, paint and snap.
  const std::string build =
      "frames 3\nclick \"Build Toggle\"\nwait 0.5\nclick \"Grid/Bungalow Base\"\nframes 2\n"
      "click \"Wall Toggle\"\nframes 2\nclick \"Grid/Bungalow_Plain_Zorvanta_20221003\"\nframes 2\n"
      "click \"Door Toggle\"\nframes 2\nclick \"Grid/Door_Rectangle_Plain_1\"\nframes 2\n"
      "click \"Garden Toggle\"\nframes 2\nclick \"Grid/Bush_Flowering\"\nframes 2\nclick \"Build Toggle\"\nwait 0.6\n";
  const std::string touches = "monkey 60 " + std::to_string(seed) + "\n";
  // Saved straight after the touches: a bounce or a fade may still be playing.
  const std::string save = "click \"Save Button\"\nwait 0.3\nclick Slot1\nframes 2\nclick \"Save Confirm\"\n"
                           "wait 4\ndump saved.json\n";
  auto run = Play(build + touches + save, {"--pref", "tutorial=1", "--screen", "1280x720", "--dpi", "160"});
  // The touches may have left the build screen, or left a panel over the save: nothing to check then.
  if (const size_t error = run.output.find("script line"); error != std::string::npos && run.status == 2)
    GTEST_SKIP() << "the save was out of reach after the touches: " << run.output.substr(error, 120);
  ASSERT_EQ(run.status, 0) << run.output;
  // A save the touches made themselves may still be under way when ours comes: it waits its turn.
  if (!std::filesystem::exists(run.File("data/Slot1.json")))
    for (const char* other : {"Slot2", "Slot3", "Slot4"})
      if (std::filesystem::exists(run.File(std::string("data/") + other + ".json")))
        GTEST_SKIP() << "the touches saved into " << other << " themselves";
  std::ifstream in(run.File("data/Slot1.json"));
  const json slot = json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  ASSERT_TRUE(slot.is_object()) << "nothing saved";
  const std::vector<Record> records = RecordsIn(slot);
  ASSERT_FALSE(records.empty());
  ExpectSame(records, PartsIn(run.Dump("saved.json")));

  // Loaded again, on the viewing screen, it is the same house.
  const auto view = Play("frames 3\nclick Slot1\nwait 7\ndump shown.json\n",
                         {"--scene", "Viewing", "--screen", "1280x720", "--dpi", "160"}, run.dir);
  ASSERT_EQ(view.status, 0) << view.output;
  ExpectSame(records, PartsIn(view.Dump("shown.json")));
}

// Saved while a part is still fading to its new colour: the slot holds the colour
// it comes to, the one the screen shows a moment later.
TEST(SavedAtRestMidway, ASaveDuringARecolourKeepsTheColourItComesTo) {
  auto run = Play("frames 3\nclick \"Build Toggle\"\nwait 1.5\n"
                  "click \"Door Toggle\"\nframes 2\nclick \"Grid/Door_Candy_1\"\nwait 0.4\n"
                  "click \"Colour Toggle\"\nwait 0.6\nclick \"Swatch 2\"\nframes 1\n"
                  "click \"Colour Toggle\"\nwait 0.6\n"
                  "doubletap obj:Building/Door_Candy_1\n"
                  "click \"Save Button\"\nframes 2\nclick Slot1\nframes 1\nclick \"Save Confirm\"\n"
                  "wait 4\ndump saved.json\n",
                  {"--pref", "tutorial=1", "--screen", "1280x720"});
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(run.File("data/Slot1.json"));
  const json slot = json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  ASSERT_TRUE(slot.is_object()) << run.output;
  const std::vector<Record> shown = PartsIn(run.Dump("saved.json"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_LT(shown[0].g, 0.9f) << "the door took the paint";
  ExpectSame(RecordsIn(slot), shown);
}

// A wall carried onto its anchor, then the interface touched again and again:
// the wall keeps its own size, and that is the size saved.
TEST(SavedAtRestMidway, TouchesOfTheInterfaceAfterASnapNeitherGrowTheWallNorWhatIsSaved) {
  const std::string wall = "Bungalow_Plain_Zorvanta_20221003";
  std::string script = "frames 3\nclick \"Build Toggle\"\nwait 1.2\nclick \"Grid/Bungalow Base\"\nframes 2\n"
                       "click \"Wall Toggle\"\nframes 2\nclick \"Grid/" + wall + "\"\nwait 0.4\n"
                       "click \"Build Toggle\"\nwait 0.6\n"
                       // Carried onto its anchor: it is the part last carried.
                       "drag \"obj:Building/" + wall + "\" \"obj:Building/Bungalow Base/WallAnchor\" 10\n";
  for (int touch = 0; touch < 20; ++touch) script += "click \"Colour Toggle\"\n";
  script += "wait 1\nclick \"Save Button\"\nwait 0.3\nclick Slot1\nframes 2\nclick \"Save Confirm\"\nwait 4\n"
            "dump saved.json\n";
  auto run = Play(script, {"--pref", "tutorial=1", "--screen", "1280x720"});
  ASSERT_EQ(run.status, 0) << run.output;
  const json saved = run.Dump("saved.json");
  const json* part = scenario::Object(saved, "Building/Bungalow Base/WallAnchor/" + wall);
  ASSERT_NE(part, nullptr) << "the wall is back on its anchor";
  EXPECT_EQ((*part)["localScale"], json::array({1.0, 1.0, 1.0}));
  size_t snaps = 0;
  for (auto& a : saved["audio"]) snaps += a["clip"] == "Sounds/Snap";
  EXPECT_EQ(snaps, 1u) << "one click for the snap, none for the touches";
  std::ifstream in(run.File("data/Slot1.json"));
  const json slot = json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  ASSERT_TRUE(slot.is_object()) << run.output;
  ExpectSame(RecordsIn(slot), PartsIn(saved));
}

INSTANTIATE_TEST_SUITE_P(Seeds, SavedAtRest, ::testing::Range(1, 17));

}  // namespace
}  // namespace saved_at_rest_test
