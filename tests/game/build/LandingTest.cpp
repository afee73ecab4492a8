// Where a new door, window or garden piece lands among the parts already placed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "game/build/BuildFixture.h"
#include "game/build/Draggable.h"
#include "game/build/Landing.h"

namespace {

using engine::Rect;
using engine::Vector2;
using game::Landing::FreeOffset;

struct Case {
  const char* what;
  Rect box;
  std::vector<Rect> placed;
  Rect arrival;
  std::vector<Rect> keepClear;
  Vector2 move;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class LandingCases : public testing::TestWithParam<Case> {};

TEST_P(LandingCases, LandsAtTheNearestSpotThatCoversNoPartMuch) {
  const Case& c = GetParam();
  const Vector2 move = FreeOffset(c.box, c.placed, c.arrival, c.keepClear);
  EXPECT_NEAR(move.x, c.move.x, 1e-4f);
  EXPECT_NEAR(move.y, c.move.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Spots, LandingCases,
    testing::Values(
        Case{"free where it spawns", {0, 0, 2, 2}, {{5, 5, 2, 2}}, {-10, -10, 20, 20}, {}, {0, 0}},
        Case{"a fifth covered is still free", {0, 0, 2, 2}, {{1.6f, 0, 2, 2}}, {-10, -10, 20, 20}, {}, {0, 0}},
        // Spots are half a part's size apart: two of them to the right is the first one clear.
        Case{"over a part: the nearest spot clear of it", {0, 0, 2, 2}, {{0, 0, 2, 2}}, {-1, 0, 6, 2}, {}, {2, 0}},
        Case{"the corner buttons are kept clear", {0, 0, 2, 2}, {{0, 0, 2, 2}}, {0, -2, 6, 4}, {{2, 0, 4, 2}}, {0, -2}},
        Case{"no free spot: the one covering least", {0, 0, 2, 2}, {{0, 0, 2, 2}}, {0, 0, 3, 2}, {}, {1, 0}},
        Case{"without an arrival area it still moves off", {0, 0, 2, 2}, {{0, 0, 2, 2}}, {}, {}, {-2, 0}},
        // The last spot is pushed back against the room's edge, half a step from the one before.
        Case{"the last spot sees what stands at the room's edge",
             {0, 0, 2, 2}, {{0, 0, 2, 2}, {2.2f, 0, 0.6f, 2}, {4.6f, 0, 0.9f, 2}}, {0, 0, 5.5f, 2}, {}, {3, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace

// The ground the spawner keeps between landings: a landing must see every change
// since the last one as if it measured the whole area again.
namespace {

using engine::GameObject;

class GroundTest : public build_test::BuildTest {
 public:
  void SetUp() override {
    BuildTest::SetUp();
    engine::Image image;
    image.width = image.height = 2;
    image.channels = 4;
    image.pixels.assign(16, 255);
    box = engine::Sprite::FromImage("Box", image, 1.f);  // two units square, about its middle
    area = GameObject::Create("Building");
  }

  /// A two-unit part made at the spawn point (0, 0) and landed; it pops in as it wakes.
  GameObject* Land(const char* name) {
    GameObject* part = GameObject::Create(name, area);
    part->AddComponent<engine::SpriteRenderer>()->sprite = box;
    part->AddComponent<game::Draggable>();
    const Vector2 move = ground.FreeOffset(*area, *part, kArrival, {});
    part->SetPosition({move.x, move.y, 0});
    ground.Landed(*part);
    return part;
  }

  // One row of spots, a unit apart, from the spawn point to six units right of it.
  static constexpr Rect kArrival{-1, -1, 8, 2};
  std::shared_ptr<engine::Sprite> box;
  GameObject* area = nullptr;
  game::Landing::Ground ground;
};

struct Change {
  const char* what;
  std::function<void(GameObject* first, GameObject* second)> make;
  float landsAt;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class GroundChanges : public GroundTest, public testing::WithParamInterface<Change> {};

TEST_P(GroundChanges, ALandingSeesWhatChangedSinceTheLastOne) {
  GameObject* first = Land("First");
  GameObject* second = Land("Second");
  ASSERT_FLOAT_EQ(first->Position().x, 0);
  ASSERT_FLOAT_EQ(second->Position().x, 2);  // a unit over covers half of the first
  ASSERT_FLOAT_EQ(Land("Third")->Position().x, 4);
  Frames(30);
  GetParam().make(first, second);
  Frames(1);
  EXPECT_FLOAT_EQ(Land("Fourth")->Position().x, GetParam().landsAt);
}

INSTANTIATE_TEST_SUITE_P(
    Ground, GroundChanges,
    testing::Values(
        Change{"nothing: the next free spot", [](GameObject*, GameObject*) {}, 6},
        Change{"the first moved away: its spot is free", [](GameObject* first, GameObject*) { first->SetPosition({20, 0, 0}); }, 0},
        Change{"the first erased", [](GameObject* first, GameObject*) { GameObject::Destroy(first); }, 0},
        Change{"the first hidden", [](GameObject* first, GameObject*) { first->SetActive(false); }, 0},
        Change{"the second moved on: its spot is free",
               [](GameObject*, GameObject* second) { second->SetPosition({6, 0, 0}); }, 2},
        // Three times the size, it is covered by a ninth where the next one spawns.
        Change{"the first grown", [](GameObject* first, GameObject*) { first->localScale = {3, 3, 1}; }, 0}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(GroundTest, APartPoppingInIsMeasuredAtItsOwnSizeAndItsPopEnds) {
  GameObject* first = Land("First");
  Frames(4);  // mid-pop: swung larger or smaller than its own size
  ASSERT_NE(first->localScale.x, 1.f);
  EXPECT_FLOAT_EQ(Land("Second")->Position().x, 2);
  EXPECT_FLOAT_EQ(first->localScale.x, 1.f);
}

TEST_F(GroundTest, APartErasedWhilePoppingInWithinTheFrameLeavesItsSpotFree) {
  GameObject* first = Land("First");
  GameObject::Destroy(first);  // the same frame: it never stood still
  EXPECT_FLOAT_EQ(Land("Second")->Position().x, 0);
  EXPECT_FLOAT_EQ(Land("Third")->Position().x, 2);
  Frames(2);
  EXPECT_FLOAT_EQ(Land("Fourth")->Position().x, 4);
}

TEST_F(GroundTest, APartAddedByAnotherWayWithinTheFrameIsSeen) {
  Land("First");
  // A wall, say, picked in the same frame: made in the area, never landed.
  GameObject* other = GameObject::Create("Other", area);
  other->AddComponent<engine::SpriteRenderer>()->sprite = box;
  other->SetPosition({2, 0, 0});
  EXPECT_FLOAT_EQ(Land("Second")->Position().x, 4);
}

}  // namespace
