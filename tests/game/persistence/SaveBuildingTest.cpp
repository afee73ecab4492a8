/*
 * Plays the saving of a house from the confirm step to the slot's JSON file, using the real save
 * panel over a small building area. Scene comes before any save: it makes the parts and the panel,
 * finds the saver and opens the panel. After that a test calls Save and lets frames pass while the
 * saver waits and writes. The results are read from the file on disk and from what the child sees:
 * the message card, the saving panel and the slot pictures. Consent to overwrite lives in the
 * saver between saves, so the repeated saves check that it is cleared.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/persistence/SaveBuilding.h"
#include "game/persistence/SlotPicture.h"
#include "game/scenes/SavePanel.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::GODetails;
using game::SaveBuilding;
namespace fs = std::filesystem;

// One part to put in the building area. A part listed without a layer, such as the stray one, gets
// sorting order 0.
struct PartDesc {
  const char* name;
  const char* tag;
  Vector3 position;
  int layer = 0;
};

// The pointers below stay null until Scene has run, so the helpers that use them need it first.
// The slot file helpers work without it.
class SaveFlowTest : public testing_support::EngineTest {
 public:
  /// The build scene's save side: a building area with `parts`, and the real save panel.
  void Scene(const std::vector<PartDesc>& parts) {
    world().BuildScene("SaveTest", [&] {
      building = GameObject::Create("Building");
      building->tag = "GameScene";
      for (const PartDesc& p : parts) Part(p);
      GameObject* canvas = GameObject::Create("Interface");
      canvas->AddComponent<engine::RectTransform>();
      saveButton = GameObject::Create("Save Button", canvas)->AddComponent<engine::ui::Button>();
      panel = game::BuildSavePanel(canvas, saveButton);
    });
    // One frame passes before the saver is looked up and the panel opened.
    engine->Step();
    saver = world().FindObjectOfType<SaveBuilding>();
    ASSERT_NE(saver, nullptr);
    // Opens the panel as the child would. Slots are shown as they are at this moment, so a test
    // about the slot pictures writes its files before calling Scene.
    saveButton->onClick.Invoke();
  }

  // Every part gets the same size and tint, which the full record compared in the first test
  // repeats: scale 1.25 by 0.75 and colour 0.5, 0.25, 1. Position and layer come from the
  // description.
  GameObject* Part(const PartDesc& p) {
    GameObject* o = GameObject::Create(p.name, building);
    o->tag = p.tag;
    o->localPosition = p.position;
    o->localScale = {1.25f, 0.75f, 1};
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->color = {0.5f, 0.25f, 1, 1};
    sprite->sortingOrder = p.layer;
    return o;
  }

  // Counts sixty frames to a second. The added 0.5 rounds to the nearest frame where the cast
  // would cut down: 0.5 seconds gives 30.5, so 30 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
  /// A save from the confirm button through to the written file.
  void SaveAndWait() {
    // The extra half second lets the write and the closing of the panels finish. When the save is
    // refused or asks a question, the wait simply runs out.
    saver->Save();
    Seconds(SaveBuilding::kSavingSeconds + 0.5f);
  }

  std::string SlotFile(const std::string& slot = "Slot1") const { return options.folders.dataDir + "/" + slot + ".json"; }
  void WriteSlot(const std::string& text, const std::string& slot = "Slot1") const {
    // Binary mode keeps the text byte for byte for later comparison. The unnamed stream closes at
    // the end of the statement, so the file is complete before the next call reads it.
    std::ofstream(SlotFile(slot), std::ios::binary) << text;
  }
  std::string ReadSlot(const std::string& slot = "Slot1") const {
    // An unreadable file gives a text no slot holds, so a comparison fails with a clear value
    // instead of stopping the test.
    return engine::FileAccess::ReadAllText(SlotFile(slot)).value_or("<missing>");
  }
  // Names in file order from Slot1. A file that does not parse gives an empty list, so a count of
  // 8 also proves the file is readable.
  std::vector<std::string> SavedNames() const {
    std::vector<std::string> names;
    if (auto back = game::FromJson(ReadSlot(), "test"))
      for (const GODetails& d : back->list) names.push_back(d._name);
    return names;
  }
  // The same card also carries the empty and failed messages, with the overwrite button switched
  // off. Text and button are therefore checked along with the card itself.
  bool AskedToOverwrite() const {
    return saver->info->ActiveSelf() && saver->infoText->text == SaveBuilding::kOverwriteText &&
           saver->buttonOverwrite->interactable;
  }
  // Counts every entry directly in the data folder, not just slots, so a leftover temporary file
  // shows up too.
  size_t FilesInData() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(options.folders.dataDir), fs::directory_iterator()));
  }

  GameObject* building = nullptr;
  GameObject* panel = nullptr;
  engine::ui::Button* saveButton = nullptr;
  SaveBuilding* saver = nullptr;
};

// Eight parts in a deliberately mixed order: one base, one wall, two doors, three windows and a
// flower. Roof, foundation and background are absent. Tests rely on child 1 being the base and on
// the total of 8.
const std::vector<PartDesc> kHouse = {
    {"Window_B", "Window", {4, 1, -5}, 6}, {"Bungalow Base", "Base", {0, -1.25f, -3}, 10},
    {"Door_A", "Door", {1, -2, -5}, 8},     {"Bungalow_Wall", "Wall", {0.1f, 2, -2}, 9},
    {"Door_B", "Door", {2, -2, -5}, 8},     {"Window_A", "Window", {3, 1, -5}, 6},
    {"Flower", "Garden", {-3, -3, -6}, 12}, {"Window_C", "Window", {5, 1, -5}, 6},
};

TEST_F(SaveFlowTest, SavesTaggedPartsSinglesFirstAndClosesThePanel) {
  Scene(kHouse);
  building->Child(1)->localAngle = 30;  // rotation is not kept
  engine::LogCapture log;
  SaveAndWait();
  // Grouped by kind, and within a kind in child order, not by name: Window_B was made before
  // Window_A and stays ahead of it.
  const std::vector<std::string> expected = {"Bungalow Base", "Bungalow_Wall", "Door_A",   "Door_B",
                                             "Window_B",      "Window_A",      "Window_C", "Flower"};
  EXPECT_EQ(SavedNames(), expected);
  for (const char* missing : {"Roof", "Foundation", "Background"})
    EXPECT_EQ(log.Count(std::string("NO ") + missing + " FOUND"), 1u) << missing;
  EXPECT_EQ(log.Count("NO Door FOUND") + log.Count("NO Garden FOUND"), 0u);
  auto back = game::FromJson(ReadSlot(), "test");
  ASSERT_TRUE(back.has_value());
  // The whole record of the base: position and layer 10 from kHouse, tint and scale from Part.
  EXPECT_EQ(back->list[0], GODetails("Bungalow Base", {0, -1.25f, -3}, {0.5f, 0.25f, 1, 1}, 10, {1.25f, 0.75f, 1}));
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(saver->savingPanel->ActiveSelf());
  EXPECT_FALSE(saver->IsSaving());
}

// The records are taken early and written late. Three frames in, the saving panel is up and no
// file exists yet; moving the base to 9, 9, 9 after that must not reach the file, or a house
// changed during the wait would be saved half old and half new.
TEST_F(SaveFlowTest, WritesTheBuildingAsItWasWhenTheSavingPanelAppeared) {
  Scene(kHouse);
  saver->Save();
  Frames(3);
  EXPECT_TRUE(saver->savingPanel->ActiveSelf());
  EXPECT_FALSE(fs::exists(SlotFile()));
  building->Child(1)->localPosition = {9, 9, 9};  // moved during the wait
  Seconds(SaveBuilding::kSavingSeconds);
  auto back = game::FromJson(ReadSlot(), "test");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->list[0]._position, Vector3(0, -1.25f, -3));
}

TEST_F(SaveFlowTest, EmptyBuildingAreaGivesTheMessageAndWritesNothing) {
  Scene({});
  SaveAndWait();
  EXPECT_TRUE(saver->info->ActiveSelf());
  EXPECT_EQ(saver->infoText->text, "Build a house first, then keep it!");
  EXPECT_FALSE(saver->buttonOverwrite->interactable);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(FilesInData(), 0u);
}

// Emptiness is judged by the area's children, not by the records found. One child without a part
// tag is enough to avoid the message, and the file then holds an empty list in exactly this
// layout.
TEST_F(SaveFlowTest, UntaggedChildrenSaveAnEmptyListWithoutMessage) {
  Scene({{"Stray", "Untagged", {0, 0, 0}}});
  SaveAndWait();
  EXPECT_EQ(ReadSlot(), "{\n    \"list\": []\n}");
  EXPECT_FALSE(saver->info->ActiveSelf());
}

TEST_F(SaveFlowTest, AsksBeforeReplacingASlotThatNamesAPart) {
  Scene(kHouse);
  const std::string old = R"({"list": [{"_name": "Old House"}]})";
  WriteSlot(old);
  SaveAndWait();
  EXPECT_TRUE(AskedToOverwrite());
  EXPECT_EQ(ReadSlot(), old);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(saver->savingPanel->ActiveSelf());

  // Declined, then saved again: asked again.
  saver->FileOverwriteClose();
  // Hidden by hand, so the next check passes only if the second save shows the card again.
  saver->info->SetActive(false);
  SaveAndWait();
  EXPECT_TRUE(AskedToOverwrite());
  EXPECT_EQ(ReadSlot(), old);

  // Confirmed: written; the next save into the now-occupied slot asks again.
  saver->FileOverwrite();
  EXPECT_FALSE(saver->info->ActiveSelf());
  Seconds(SaveBuilding::kSavingSeconds + 0.5f);
  EXPECT_EQ(SavedNames().size(), 8u);
  // Consent covers one write. If it stayed set, the next save would replace the new house without
  // asking.
  EXPECT_FALSE(saver->IsOverwrite());
  // The successful save closed the panel, so it is opened again first.
  saveButton->onClick.Invoke();
  const std::string saved = ReadSlot();
  SaveAndWait();
  EXPECT_TRUE(AskedToOverwrite());
  EXPECT_EQ(ReadSlot(), saved);
}

TEST_F(SaveFlowTest, AsksBeforeReplacingAnyFileThatIsNotAFreeSlot) {
  // The rest of a valid record after its name. The last case puts x at 1e9 and takes this text
  // from the scale onward, so the record has one position and is odd in that number alone.
  const std::string tail = R"("_position": {"x": 1, "y": 2, "z": 3}, "_scale": {"x": 1, "y": 1, "z": 1},
      "_color": {"r": 1, "g": 1, "b": 1, "a": 1}, "_layer": 1}]})";
  struct Case {
    const char* label;
    std::string text;
  };
  // In the first case the underscore of the key is a JSON escape: a plain search of the text for
  // the key would miss a house that a parser finds.
  const Case cases[] = {
      {"a house whose names are written escaped", R"({"list": [{"\u005fname": "Door_A", )" + tail},
      {"a damaged file that names no part", R"({"list": 5})"},
      {"a note that is not a building at all", "Grandma's shopping list"},
      {"a house far outside the meadow",
       R"({"list": [{"_name": "Door_A", "_position": {"x": 1e9, "y": 2, "z": 3}, )" + tail.substr(tail.find("\"_scale"))},
  };
  Scene(kHouse);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteSlot(c.text);
    SaveAndWait();
    EXPECT_TRUE(AskedToOverwrite());
    EXPECT_EQ(ReadSlot(), c.text);
    // All cases share one scene, so consent and card are cleared before the next, which must raise
    // its own question.
    saver->FileOverwriteClose();
    saver->info->SetActive(false);
  }
  // A file too large to read is asked about too, and left as it is.
  WriteSlot("{\"list\": [");
  fs::resize_file(SlotFile(), std::uintmax_t{1} << 30);  // sparse
  engine::LogCapture log;
  SaveAndWait();
  EXPECT_TRUE(AskedToOverwrite());
  EXPECT_EQ(fs::file_size(SlotFile()), std::uintmax_t{1} << 30);
  EXPECT_TRUE(log.Contains("too large to read"));
}

// An existing file does not make a slot occupied; a readable list with no parts counts as free.
TEST_F(SaveFlowTest, ReplacesASlotWithoutPartsWithoutAsking) {
  Scene(kHouse);
  WriteSlot(game::ToJson({}));
  SaveAndWait();
  EXPECT_FALSE(saver->info->ActiveSelf());
  EXPECT_EQ(SavedNames().size(), 8u);
}

TEST_F(SaveFlowTest, TheSavePanelShowsADamagedSlotAsDamagedAndLeavesItsFileAlone) {
  const std::string damaged = R"({"list": [{"_name": "Door_A", "_position": [1, 2, 3]}]})";
  // Slot2 is valid JSON, but its position is an array where a record has named x, y and z. Slot1
  // has no file and Slot3 holds a sound record, so the panel must tell three states apart.
  WriteSlot(damaged, "Slot2");
  WriteSlot(game::ToJson(game::JsonableListWrapper<GODetails>({GODetails("Door_A", {}, {1, 1, 1, 1}, 1, Vector3::One())})),
            "Slot3");
  Scene(kHouse);  // opens the panel
  auto picture = [this](const char* slot) {
    const auto* image = world().FindByPath(std::string("Slots/") + slot + "/Picture")->GetComponent<engine::ui::Image>();
    return image->sprite ? image->sprite->path : std::string("none");
  };
  EXPECT_EQ(picture("Slot1"), "UI/SlotButtonEmpty");
  EXPECT_EQ(picture("Slot2"), "UI/SlotDamaged");
  EXPECT_EQ(picture("Slot3"), "UI/SlotButton");
  EXPECT_EQ(ReadSlot("Slot2"), damaged);
}

TEST_F(SaveFlowTest, SavesIntoTheSlotThatIsOn) {
  Scene(kHouse);
  auto* third = world().FindByPath("Slots/Slot3")->GetComponent<engine::ui::Toggle>();
  // Slot1 is the slot in use unless another is chosen, hence the check that it gets no file.
  third->SetIsOn(true);
  EXPECT_EQ(saver->GetSelectedToggle(), third);
  SaveAndWait();
  EXPECT_TRUE(fs::exists(SlotFile("Slot3")));
  EXPECT_FALSE(fs::exists(SlotFile("Slot1")));
}

class RejectedSlotName : public SaveFlowTest, public testing::WithParamInterface<const char*> {};

TEST_P(RejectedSlotName, WritesNothing) {
  Scene(kHouse);
  // The file name is taken from the name of the selected slot's object, so renaming the object is
  // enough to try a bad one.
  saver->GetSelectedToggle()->Owner()->name = GetParam();
  engine::LogCapture log;
  SaveAndWait();
  EXPECT_EQ(log.Count("cannot be a file name"), 1u);
  EXPECT_EQ(FilesInData(), 0u);
  // This name would land one level above the data folder, where the count of files does not look.
  EXPECT_FALSE(fs::exists(options.folders.dataDir + "/../escape.json"));
  EXPECT_FALSE(saver->savingPanel->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(SaveFlow, RejectedSlotName,
                         testing::Values("../escape", "Saves/Slot1", "Saves\\Slot1", "..", "Slot\n1", "Slot\x7f", ""));

// Writes past this size fail with EFBIG (for root too), like a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // Going past the limit raises SIGXFSZ, which by default ends the process. It is ignored before
    // the limit drops, so the write returns an error instead.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    // Only the soft limit is lowered; the hard one stays, so the destructor can raise it again
    // without special rights.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  // Undone in reverse: the limit is lifted before the signal gets its old handler back. The limit
  // holds for the whole process, so the object's scope should stay short.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST_F(SaveFlowTest, OldSlotFileSurvivesAFailedWrite) {
  Scene(kHouse);
  const std::string old = R"({"list": [{"_name": "Old House"}]})";
  WriteSlot(old);
  SaveAndWait();
  ASSERT_TRUE(AskedToOverwrite());
  engine::LogCapture log;
  {
    // The old text is 34 bytes, so eight full records cannot fit. The 136-byte probe checks that
    // the limit really bites; where it does not, the test is skipped.
    FileSizeLimit limit(old.size());
    if (engine::FileAccess::WriteAllText(root + "/probe", std::string(old.size() * 4, 'x')))
      GTEST_SKIP() << "file writes cannot be made to fail here";
    saver->FileOverwrite();
    Seconds(SaveBuilding::kSavingSeconds + 0.5f);
  }
  EXPECT_EQ(ReadSlot(), old);
  EXPECT_EQ(FilesInData(), 1u);  // no temporary file left behind
  EXPECT_FALSE(saver->savingPanel->ActiveSelf());
  EXPECT_TRUE(saver->info->ActiveSelf());
  EXPECT_EQ(saver->infoText->text, SaveBuilding::kFailedText);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(saver->IsSaving());
  EXPECT_TRUE(log.Contains("the old file is kept"));
}

// Works through the buttons' own click handlers, so it also covers how the panel is wired to the
// saver, which direct calls to Save would pass over.
TEST_F(SaveFlowTest, PanelControlsOpenSaveAndCancel) {
  Scene(kHouse);
  auto click = [&](const char* path) {
    world().FindByPath(path)->GetComponent<engine::ui::Button>()->onClick.Invoke();
  };
  click("Save Panel/Card/Close Button");
  EXPECT_FALSE(panel->ActiveSelf());
  saveButton->onClick.Invoke();
  EXPECT_TRUE(panel->ActiveSelf());
  WriteSlot(R"({"list": [{"_name": "Old House"}]})");
  click("Save Panel/Card/Save Confirm");
  // The question comes within a few frames, as it is asked before the saving wait begins.
  Frames(3);
  ASSERT_TRUE(AskedToOverwrite());
  click("Info/Card/Answers/Cancel Button");
  EXPECT_FALSE(saver->info->ActiveSelf());
  EXPECT_FALSE(saver->IsOverwrite());
  click("Save Panel/Card/Save Confirm");
  Frames(3);
  click("Info/Card/Answers/Overwrite Button");
  Seconds(SaveBuilding::kSavingSeconds + 0.5f);
  EXPECT_EQ(SavedNames().size(), 8u);
  EXPECT_FALSE(panel->ActiveSelf());
  // Opening again shows the slot as holding a building.
  saveButton->onClick.Invoke();
  auto* picture = world().FindByPath("Slots/Slot1/Picture")->GetComponent<engine::ui::Image>();
  ASSERT_NE(picture->sprite, nullptr);
  EXPECT_EQ(picture->sprite->name, "SlotButton");
  // ... and the house it holds, in the frame's window.
  auto* photo = world().FindByPath("Slots/Slot1/Photo")->GetComponent<engine::ui::Image>();
  EXPECT_TRUE(photo->Owner()->ActiveSelf());
  ASSERT_NE(photo->sprite, nullptr);
  EXPECT_EQ(photo->sprite->Width(), game::SlotPicture::kWidth);
}

// One way to end up with a message, and the card expected for it. The voice name serves twice: as
// the clip's name and as the key of the spoken line in the dialogue file.
struct MessageCase {
  const char* slotText;  // in Slot1 before the save; null: none
  bool failWrite;
  const char* text;
  const char* picture;
  const char* voice;
  bool tick;
};

class MessageCard : public SaveFlowTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(MessageCard, IsAPictureWithOnlyTheAnswersThatWork) {
  const MessageCase& c = GetParam();
  // The empty message is the one case that needs an area without parts. Making one side a
  // std::string compares the characters, not the pointers.
  Scene(c.text == std::string(SaveBuilding::kEmptyText) ? std::vector<PartDesc>{} : kHouse);
  if (c.slotText) WriteSlot(c.slotText);
  // A folder where the slot file goes makes the write fail, whoever runs the test.
  if (c.failWrite) fs::create_directories(SlotFile());
  SaveAndWait();
  ASSERT_TRUE(saver->info->ActiveSelf());
  EXPECT_EQ(saver->infoText->text, c.text);
  auto* picture = world().FindByPath("Info/Card/Picture")->GetComponent<engine::ui::Image>();
  ASSERT_NE(picture->sprite, nullptr);
  EXPECT_EQ(picture->sprite->name, c.picture);
  // Tobrik says it too.
  ASSERT_NE(saver->voice->clip, nullptr);
  EXPECT_EQ(saver->voice->clip->Name(), std::string("Voice/") + c.voice);
  // The card's words are what he says.
  std::ifstream lines(testing_support::kAssets / "Dialogue" / "Messages.lines.json");
  // With exceptions off, a missing or broken file gives a discarded value, which the object check
  // below catches.
  const auto said = nlohmann::json::parse(lines, nullptr, false);
  ASSERT_TRUE(said.is_object());
  // A key that is absent yields an empty text, so a missing line fails here as a plain mismatch.
  EXPECT_EQ(said.value(c.voice, ""), c.text);
  // The tick is there only when it answers a question; the cross always closes the card.
  GameObject* tick = world().FindByPath("Info/Card/Answers/Overwrite Button");
  EXPECT_EQ(tick->ActiveInHierarchy(), c.tick);
  EXPECT_EQ(saver->buttonOverwrite->interactable, c.tick);
  world().FindByPath("Info/Card/Answers/Cancel Button")->GetComponent<engine::ui::Button>()->onClick.Invoke();
  EXPECT_FALSE(saver->info->ActiveSelf());
  EXPECT_FALSE(saver->voice->IsPlaying()) << "closing the card cuts his line short";
  EXPECT_TRUE(panel->ActiveSelf()) << "the child can try again";
}

// Each row has a single cause: no parts, an occupied slot, or a failing write. The failing row
// leaves the slot without a file, so the folder can be made at that path.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageCard,
    testing::Values(MessageCase{nullptr, false, SaveBuilding::kEmptyText, "MessageEmptyCanvas", "EmptyCanvas", false},
                    MessageCase{R"({"list": [{"_name": "Old House"}]})", false, SaveBuilding::kOverwriteText,
                                "MessageOverwrite", "Overwrite", true},
                    MessageCase{nullptr, true, SaveBuilding::kFailedText, "MessageSaveFailed", "SaveFailed", false}));

}  // namespace
