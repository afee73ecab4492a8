// The house left on the build screen, kept as a draft: a draft the game cannot bring
// back whole is kept aside, never removed by the next Back; a draft that cannot be
// written keeps the child on the build screen with the could-not-save card.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/persistence/BuildDraft.h"
#include "game/persistence/SaveBuilding.h"
#include "game/scenes/Scenes.h"
#include "tests/game/persistence/ReturningPlayerFixture.h"

namespace {

using game::BuildDraft;
using game::GODetails;
using game::SaveBuilding;
namespace fs = std::filesystem;

constexpr const char* kDoor = "Door_Arched_Wood_1";

std::string Record(const std::string& name, float x = 1) {
  return R"({"_name": ")" + name + R"(", "_position": {"x": )" + std::to_string(x) +
         R"(, "y": -2, "z": -5}, "_scale": {"x": 1, "y": 1, "z": 1}, "_color": {"r": 1, "g": 1, "b": 1, "a": 1}, "_layer": 8})";
}

// A returning player: the draft comes back.
class DraftTest : public testing_support::ReturningPlayerTest {
 public:
  void OpenBuildScene() {
    ASSERT_TRUE(world().LoadSceneNow(game::kBuildScene));
    Frames(3);
  }
  void PressBack() {
    engine::GameObject* back = world().FindByPath("Back Button");
    ASSERT_NE(back, nullptr);
    back->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frames(180);
  }
  static std::string Text(const std::string& path) {
    return engine::FileAccess::ReadAllText(path).value_or("<missing>");
  }
};

TEST_F(DraftTest, ADraftThatDoesNotComeBackWholeIsKeptAsideAndBackNeverRemovesIt) {
  struct Case {
    const char* label;
    std::string text;
    size_t partsBack;
  };
  const Case cases[] = {
      {"damaged", R"({"list": [)" + Record(kDoor), 0},
      {"only parts the game does not know", R"({"list": [)" + Record("Castle In The Clouds") + "]}", 0},
      {"a part the game does not know beside one it does",
       R"({"list": [)" + Record(kDoor) + ", " + Record("Castle In The Clouds") + "]}", 1},
      {"a part far outside the meadow", R"({"list": [)" + Record(kDoor, 5e8f) + "]}", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(BuildDraft::DamagedDraftPath());
    ASSERT_TRUE(engine::FileAccess::WriteAllText(BuildDraft::DraftPath(), c.text));
    engine::LogCapture log;
    OpenBuildScene();
    EXPECT_EQ(world().FindGameObjectsWithTag("Door").size(), c.partsBack);
    EXPECT_EQ(Text(BuildDraft::DamagedDraftPath()), c.text) << "kept aside as it was";
    PressBack();
    EXPECT_EQ(world().SceneName(), game::kMainMenuScene);
    EXPECT_EQ(Text(BuildDraft::DamagedDraftPath()), c.text) << "Back leaves it alone";
    // What came back is the draft now, for the next visit.
    EXPECT_EQ(fs::exists(BuildDraft::DraftPath()), c.partsBack > 0);
    EXPECT_EQ(log.Count("it is kept as"), 1u);
  }
}

TEST_F(DraftTest, ADraftTooLargeToReadIsKeptAsideUnread) {
  ASSERT_TRUE(engine::FileAccess::WriteAllText(BuildDraft::DraftPath(), "{\"list\": ["));
  fs::resize_file(BuildDraft::DraftPath(), std::uintmax_t{1} << 30);  // sparse
  engine::LogCapture log;
  OpenBuildScene();
  EXPECT_EQ(fs::file_size(BuildDraft::DamagedDraftPath()), std::uintmax_t{1} << 30);
  EXPECT_TRUE(log.Contains("too large to read"));
  PressBack();
  EXPECT_TRUE(fs::exists(BuildDraft::DamagedDraftPath()));
}

// Preferences that lost the finished first play lead it again from an empty meadow: the
// house left here is kept aside, never written over by the first play's draft.
TEST_F(DraftTest, AHouseLeftBeforeTheFirstPlayIsKeptAside) {
  const std::string house = R"({"list": [)" + Record(kDoor) + "]}";
  ASSERT_TRUE(engine::FileAccess::WriteAllText(BuildDraft::DraftPath(), house));
  engine::Prefs::DeleteKey(game::kTutorialKey);
  OpenBuildScene();
  EXPECT_EQ(Text(BuildDraft::DamagedDraftPath()), house);
  EXPECT_FALSE(fs::exists(BuildDraft::DraftPath()));
}

TEST_F(DraftTest, ADraftThatCannotBeWrittenKeepsTheChildOnTheBuildScreenWithTheCard) {
  ASSERT_TRUE(engine::FileAccess::WriteAllText(BuildDraft::DraftPath(), R"({"list": [)" + Record(kDoor) + "]}"));
  OpenBuildScene();
  ASSERT_EQ(world().FindGameObjectsWithTag("Door").size(), 1u);
  // The child moves the door on; nothing can be written where the draft goes (as good as a full disk).
  world().FindGameObjectsWithTag("Door")[0]->localPosition.x += 2;
  fs::remove(BuildDraft::DraftPath());
  fs::create_directories(BuildDraft::DraftPath());
  engine::LogCapture log;
  PressBack();
  EXPECT_EQ(world().SceneName(), game::kBuildScene);
  EXPECT_EQ(world().FindGameObjectsWithTag("Door").size(), 1u) << "the house is still here";
  auto* saver = world().FindObjectOfType<SaveBuilding>();
  ASSERT_NE(saver, nullptr);
  EXPECT_TRUE(saver->savePanel->ActiveInHierarchy()) << "a slot is there to keep it in";
  EXPECT_TRUE(saver->info->ActiveInHierarchy());
  EXPECT_EQ(saver->infoText->text, SaveBuilding::kFailedText);
  EXPECT_TRUE(log.Contains("could not be kept as a draft"));
  // Once the draft can be written again, Back leaves as before.
  fs::remove(BuildDraft::DraftPath());
  PressBack();
  EXPECT_EQ(world().SceneName(), game::kMainMenuScene);
  EXPECT_TRUE(fs::exists(BuildDraft::DraftPath()));
}

}  // namespace
