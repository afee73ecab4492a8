// Saving a building into a slot, played through the real game.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScenarioRunner.h"

using scenario::Play;

// One run saves twice into the same slot. The first save finds it empty and goes straight through;
// the second stops at the question, which is dumped before the overwrite is confirmed. The three
// dumps are read only after the run has ended.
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
  // Parsing with exceptions off turns broken or half-written text into a discarded value, so the
  // next check fails the test instead of an exception ending it.
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  ASSERT_TRUE(doc.is_object());
  ASSERT_EQ(doc["list"].size(), 1u);
  EXPECT_EQ(doc["list"][0]["_name"], "Bungalow Base");
  EXPECT_EQ(doc["list"][0]["_position"]["y"], -3.0);

  auto asked = run.Dump("asked.json");
  const auto* info = scenario::ObjectsEndingWith(asked, "Save Panel/Info")[0];
  EXPECT_EQ((*info)["activeInHierarchy"], true);
  // The search runs over every object with a text, shown or hidden; that the card is really on
  // screen comes from the check of Info above.
  bool question = false;
  for (auto& o : asked["objects"])
    if (o.contains("ui") && o["ui"].contains("text"))
      question = question || o["ui"]["text"] == "A house is here. Put your new house here?";
  EXPECT_TRUE(question);
  EXPECT_EQ((*scenario::ObjectsEndingWith(run.Dump("second.json"), "Save Panel")[0])["activeInHierarchy"], false);
}

namespace {

// Reads the file byte for byte, since the fingerprint depends on every byte. A missing file gives
// an empty string, which PictureShowsSlot reports as no picture.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fingerprint a slot picture carries of the slot text it shows (64-bit FNV-1a, hex).
std::string Fingerprint(const std::string& text) {
  // Each byte is XORed in before the multiplication, which wraps at 64 bits. The cast to unsigned
  // char matters where char is signed: byte 0xE9 would otherwise be sign-extended and disturb the
  // upper bits. Empty text gives the starting value itself, cbf29ce484222325.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  // Sixteen hex digits and the closing null; the zero padding keeps the length fixed even for a
  // small hash.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

/// Whether the slot's picture is there and shows the slot file as it is now.
::testing::AssertionResult PictureShowsSlot(const scenario::Run& run, const std::string& slot) {
  const std::string png = Bytes(run.File("data/" + slot + ".png")), text = Bytes(run.File("data/" + slot + ".json"));
  // The size check comes first because the reads below go up to byte 23. The comparison starts at
  // 1, as a PNG's first byte is not a letter.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return ::testing::AssertionFailure() << "no picture";
  // PNG numbers are stored with the highest byte first: 00 00 01 80 gives 256 + 128 = 384.
  const auto be32 = [&](size_t at) {
    return (uint32_t{static_cast<unsigned char>(png[at])} << 24) | (uint32_t{static_cast<unsigned char>(png[at + 1])} << 16) |
           (uint32_t{static_cast<unsigned char>(png[at + 2])} << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  // In a PNG the header chunk comes first, which puts the width at byte 16 and the height at byte
  // 20.
  if (be32(16) != 384 || be32(20) != 272) return ::testing::AssertionFailure() << "a picture of another size";
  // The null between keyword and value is added as a char, because inside a literal it would cut
  // the string short. The search covers the raw bytes, so the text must be stored uncompressed to
  // be found.
  if (png.find(std::string("Zorvanta slot") + '\0' + Fingerprint(text)) == std::string::npos)
    return ::testing::AssertionFailure() << "a picture of another save";
  return ::testing::AssertionSuccess();
}

const nlohmann::json* Photo(const nlohmann::json& dump, const std::string& slot) {
  const auto found = scenario::ObjectsEndingWith(dump, "Slots/" + slot + "/Photo");
  return found.empty() ? nullptr : found[0];
}

}  // namespace

// Three runs share one data folder, so each starts from the files the one before left behind.
TEST(Save, EachSavedSlotShowsAPictureOfItsHouseThatFollowsEverySave) {
  // Ends right after the confirm, so that the second run, which meets a full slot, can add the
  // overwrite click.
  const std::string save =
      "click \"Save Button\"\nwait 0.3\nclick Slot2\nframes 2\nclick \"Save Confirm\"\nwait 0.3\n";
  auto run = Play("frames 3\nclick \"Build Toggle\"\nwait 1.2\nclick \"Grid/Cottage Base\"\nwait 0.4\n"
                  "click \"Build Toggle\"\nwait 0.6\n" + save + "wait 3.5\n",
                  {"--pref", "tutorial=1"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(PictureShowsSlot(run, "Slot2"));
  // Kept in memory now, because the next run writes over this file.
  const std::string first = Bytes(run.File("data/Slot2.png"));

  // A door more, saved over the same slot: the picture follows.
  run = Play("frames 3\nclick \"Build Toggle\"\nwait 1.2\nclick \"Grid/Cottage Base\"\nwait 0.4\n"
             "click \"Door Toggle\"\nframes 2\nclick \"Grid/Door_Round_1\"\nwait 0.4\n"
             "click \"Build Toggle\"\nwait 0.6\n" + save + "click \"Overwrite Button\"\nwait 3.5\n",
             {"--pref", "tutorial=1"}, run.dir);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(PictureShowsSlot(run, "Slot2"));
  // The fingerprint alone would also match if the second save had never happened and both old
  // files were still there; the changed bytes rule that out.
  EXPECT_NE(Bytes(run.File("data/Slot2.png")), first);

  // The picture lost (a crash before it was written, a cleaned folder): the save panel draws it again.
  std::filesystem::remove(run.File("data/Slot2.png"));
  // Nothing is saved in this run: opening the panel alone has to bring the picture back.
  run = Play("frames 3\nclick \"Save Button\"\nwait 0.3\ndump panel.json\n", {"--pref", "tutorial=1"}, run.dir);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(PictureShowsSlot(run, "Slot2"));
  const auto panel = run.Dump("panel.json");
  const nlohmann::json* photo = Photo(panel, "Slot2");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ((*photo)["activeInHierarchy"], true);
  EXPECT_EQ((*photo)["ui"]["sprite"], "Slot2 picture");
  // Slot1 was never saved in this folder, so its photo object exists but stays hidden.
  const nlohmann::json* free = Photo(panel, "Slot1");
  ASSERT_NE(free, nullptr);
  EXPECT_EQ((*free)["activeInHierarchy"], false);
}

TEST(Save, ACardThatSaysWithAPictureThatTheHouseCouldNotBeKeptWithOnlyAWorkingCross) {
  // This short run only provides a data folder that can be prepared before the real one.
  auto first = Play("frames 1\n", {"--pref", "tutorial=1"});
  ASSERT_EQ(first.status, 0) << first.output;
  // A folder where the slot file goes: the write fails as on a full disk, whoever runs the test.
  std::filesystem::create_directories(first.File("data/Slot3.json"));
  auto run = Play("frames 3\nclick \"Build Toggle\"\nwait 1.2\nclick \"Grid/Barn Base\"\nwait 0.4\n"
                  "click \"Build Toggle\"\nwait 0.6\n"
                  "click \"Save Button\"\nwait 0.3\nclick Slot3\nframes 2\nclick \"Save Confirm\"\nwait 3.5\n"
                  "dump failed.json\nclick \"Cancel Button\"\nframes 2\ndump closed.json\n",
                  {"--pref", "tutorial=1"}, first.dir);
  ASSERT_EQ(run.status, 0) << run.output;
  const auto failed = run.Dump("failed.json");
  // An object that is absent counts as not shown, just like one hidden by itself or by a parent.
  auto shown = [](const nlohmann::json& dump, const std::string& path) {
    const auto found = scenario::ObjectsEndingWith(dump, path);
    return !found.empty() && (*found[0])["activeInHierarchy"] == true;
  };
  EXPECT_TRUE(shown(failed, "Save Panel/Info"));
  EXPECT_EQ((*scenario::ObjectsEndingWith(failed, "Info/Card/Picture")[0])["ui"]["sprite"], "MessageSaveFailed");
  EXPECT_FALSE(shown(failed, "Info/Card/Answers/Overwrite Button")) << "no tick that cannot be pressed";
  EXPECT_TRUE(shown(failed, "Info/Card/Answers/Cancel Button"));
  EXPECT_FALSE(shown(failed, "Saving Panel"));
  const auto closed = run.Dump("closed.json");
  EXPECT_FALSE(shown(closed, "Save Panel/Info"));
  EXPECT_TRUE(shown(closed, "Save Panel")) << "the child can try another slot";
  // A picture here would show a house that no slot file holds.
  EXPECT_FALSE(std::filesystem::exists(run.File("data/Slot3.png")));
}

TEST(Save, WithNoFreeSlotTobrikAsksForOneToBuildOverAndWithOneFreeHeSaysNothing) {
  // Both sides of the limit: with 3 full, Slot4 stays free. Each round needs an empty folder, or
  // the Slot4 of the first round would fill the second.
  for (int full : {4, 3}) {
    SCOPED_TRACE(std::to_string(full) + " slots full");
    const std::string dir = scenario::FreshDir("no-free-slot");
    std::filesystem::create_directories(dir + "/data");
    for (int i = 1; i <= full; ++i)
      std::ofstream(dir + "/data/Slot" + std::to_string(i) + ".json") << R"({"list":[{"_name":"Cottage Base","_tag":"Base"}]})";
    auto run = Play("frames 3\nclick \"Save Button\"\nwait 0.5\ndump open.json\n", {"--pref", "tutorial=1"}, dir);
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json open = run.Dump("open.json");
    bool said = false;
    for (auto& a : open["audio"]) said = said || a["clip"] == "Voice/SlotsFull";
    // One comparison covers both rounds: the voice must be heard with 4 full and must be missing
    // with 3.
    EXPECT_EQ(said, full == 4);
  }
}
