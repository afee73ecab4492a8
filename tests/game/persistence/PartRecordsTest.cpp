// A house made again from its records is the house the records keep: every part in
// the saved order, at its place and size, in its tint and layer, the painted frame
// of a door painted too, and the one-of-a-kind parts it lacks named.
#include "game/persistence/PartRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"
#include "game/build/Draggable.h"
#include "game/persistence/BuildDraft.h"
#include "game/scenes/Scenes.h"
#include "tests/game/persistence/ReturningPlayerFixture.h"

namespace {

using engine::GameObject;
using game::GODetails;
using game::PartCategory;
using game::PartRecords;

class PartRecordsTest : public testing_support::ReturningPlayerTest {
 public:
  void SetUp() override {
    ReturningPlayerTest::SetUp();
    ASSERT_TRUE(world().LoadSceneNow(game::kBuildScene));
    Frames(3);
    building = world().FindWithTag(game::kBuildingTag);
    ASSERT_NE(building, nullptr);
    ASSERT_EQ(building->ChildCount(), 0u) << "an empty meadow to start from";
  }

  /// Makes the house `kept` holds again; how many parts came back.
  size_t Rebuild(const std::vector<GODetails>& kept) {
    const GameObject* spritePart = engine::Resources::FindTemplate("Templates/SpritePart");
    if (!spritePart) return 0;
    size_t made = 0;
    game::Draggable::Batch batch;
    for (const PartCategory& category : game::kPartCategories) {
      const auto& files = engine::Resources::FilesIn(category.folder);
      for (const GODetails& record : kept)
        if (GameObject* part =
                PartRecords::Rebuild(record, category.folder, category.isSprite, files, spritePart, building)) {
          part->tag = category.tag;
          ++made;
        }
    }
    return made;
  }

  GameObject* building = nullptr;
};

// In the saved order; the house has no foundation. Pictures (wall, roof, garden) and
// templates (base, sky, door) alike.
const std::vector<GODetails> kRecordedHouse = {
    {"Bungalow Base", {0, -1.25f, -3}, {0.5f, 0.25f, 1, 1}, 10, {1.25f, 0.75f, 1}},
    {"Bungalow_Roof_Tiles", {0.4f, 0.5f, -4}, {1, 1, 1, 1}, 12, {1, 1, 1}},
    {"Bungalow_Brick_Zorvanta_20221003", {-0.5f, -1.8f, -3.5f}, {1, 0.5f, 0.5f, 1}, 11, {1, 1, 1}},
    {"Meadow", {0, 0, 5}, {1, 1, 1, 1}, -20, {1, 1, 1}},
    {"Door_Candy_1", {1, -2, -5}, {0.25f, 0.75f, 0.5f, 1}, 8, {0.5f, 0.5f, 1}},
    {"Bench", {-3, -3, -6}, {1, 1, 1, 1}, 9, {1.5f, 1.5f, 1}},
};

TEST_F(PartRecordsTest, AHouseMadeAgainGivesBackItsRecords) {
  const std::vector<GODetails>& kept = kRecordedHouse;
  const size_t made = Rebuild(kept);
  ASSERT_EQ(made, kept.size()) << "each record is of one folder only";
  Frames(60);  // after the parts have woken and taken their first steps

  std::vector<const PartCategory*> missing;
  EXPECT_EQ(PartRecords::Collect(*building, &missing), kept);
  EXPECT_EQ(missing, std::vector<const PartCategory*>{&game::parts::kFoundation});

  // The door's frame took the paint with it, so it takes it again.
  GameObject* door = world().FindByPath("Building/Door_Candy_1");
  ASSERT_NE(door, nullptr);
  GameObject* frame = game::Draggable::ColoredChild(door);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetComponent<engine::SpriteRenderer>()->color, kept[4]._color);
}

struct Change {
  const char* what;
  std::function<void(GameObject& building)> make;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class DraftFingerprint : public PartRecordsTest, public testing::WithParamInterface<Change> {};

// The draft is written only when its fingerprint changes: a change it misses is a
// house lost when the game is killed.
TEST_P(DraftFingerprint, ChangesWithEverythingTheDraftKeeps) {
  ASSERT_EQ(Rebuild(kRecordedHouse), kRecordedHouse.size());
  Frames(60);
  auto* draft = world().FindObjectOfType<game::BuildDraft>();
  ASSERT_NE(draft, nullptr);
  // The wall clicked onto the base, as a child drags it there.
  GameObject* base = building->FindChild("Bungalow Base");
  GameObject* wall = building->FindChild("Bungalow_Brick_Zorvanta_20221003");
  ASSERT_TRUE(base && wall);
  wall->SetParent(base, true);
  Frames(2);
  const uint64_t before = draft->Fingerprint();
  EXPECT_EQ(draft->Fingerprint(), before) << "at rest, it stays";
  GetParam().make(*building);
  EXPECT_NE(draft->Fingerprint(), before);
}

GameObject& PartOf(const std::string& path) {
  return *engine::World::Current().FindByPath("Building/" + path);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DraftFingerprint,
    testing::Values(
        Change{"moved", [](GameObject&) { PartOf("Bench").localPosition.x += 0.01f; }},
        Change{"sunk behind", [](GameObject&) { PartOf("Bench").localPosition.z += 0.5f; }},
        Change{"resized", [](GameObject&) { PartOf("Door_Candy_1").localScale.y = 0.6f; }},
        Change{"recoloured",
               [](GameObject&) { PartOf("Bench").GetComponent<engine::SpriteRenderer>()->color.g = 0.5f; }},
        Change{"layered anew",
               [](GameObject&) { PartOf("Bench").GetComponent<engine::SpriteRenderer>()->sortingOrder = 3; }},
        Change{"erased", [](GameObject&) { GameObject::Destroy(&PartOf("Bench")); }},
        Change{"hidden", [](GameObject&) { PartOf("Meadow").SetActive(false); }},
        Change{"another made", [](GameObject& b) { GameObject::Instantiate(PartOf("Bench"), &b)->tag = "Garden"; }},
        Change{"the wall on the base moved",
               [](GameObject&) { PartOf("Bungalow Base/Bungalow_Brick_Zorvanta_20221003").localPosition.x += 0.2f; }},
        Change{"the wall on the base recoloured", [](GameObject&) {
          PartOf("Bungalow Base/Bungalow_Brick_Zorvanta_20221003").GetComponent<engine::SpriteRenderer>()->color.b = 1;
        }}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
