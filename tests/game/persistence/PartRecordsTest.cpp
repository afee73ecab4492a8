// A house made again from its records is the house the records keep: every part in
// the saved order, at its place and size, in its tint and layer, the painted frame
// of a door painted too, and the one-of-a-kind parts it lacks named.
#include "game/persistence/PartRecords.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"
#include "game/build/Draggable.h"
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
  GameObject* building = nullptr;
};

TEST_F(PartRecordsTest, AHouseMadeAgainGivesBackItsRecords) {
  // In the saved order; the house has no foundation. Pictures (wall, roof, garden) and
  // templates (base, sky, door) alike.
  const std::vector<GODetails> kept = {
      {"Bungalow Base", {0, -1.25f, -3}, {0.5f, 0.25f, 1, 1}, 10, {1.25f, 0.75f, 1}},
      {"Bungalow_Roof_Tiles", {0.4f, 0.5f, -4}, {1, 1, 1, 1}, 12, {1, 1, 1}},
      {"Bungalow_Brick_Zorvanta_20221003", {-0.5f, -1.8f, -3.5f}, {1, 0.5f, 0.5f, 1}, 11, {1, 1, 1}},
      {"Meadow", {0, 0, 5}, {1, 1, 1, 1}, -20, {1, 1, 1}},
      {"Door_Candy_1", {1, -2, -5}, {0.25f, 0.75f, 0.5f, 1}, 8, {0.5f, 0.5f, 1}},
      {"Bench", {-3, -3, -6}, {1, 1, 1, 1}, 9, {1.5f, 1.5f, 1}},
  };
  const GameObject* spritePart = engine::Resources::FindTemplate("Templates/SpritePart");
  ASSERT_NE(spritePart, nullptr);
  size_t made = 0;
  {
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
  }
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

}  // namespace
