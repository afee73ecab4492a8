// A part made from a picture is touched where it is drawn, flipped or not.

#include "game/build/PartFactory.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/game/build/BuildFixture.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace build_test {
namespace {

using engine::Path2D;
using engine::Vector2;
using game::PartFactory;

const Vector3 kMadeAt{3, 1, -2};
// A right triangle to the right of the pivot: drawn flipped, it lies to the left.
const Path2D kRightTriangle = {{0, 0}, {2, 0}, {2, 1}};

struct OutlineCase {
  const char* label;
  bool flipped;
  bool hasPicture;
  Path2D expected;  // empty: nothing to touch
  std::optional<Vector2> touched;
  Vector2 untouched;
};
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.label; }

class PartFactoryTest : public BuildTest, public ::testing::WithParamInterface<OutlineCase> {
 public:
  void SetUp() override {
    BuildTest::SetUp();
    Scene([] {});
  }
};

TEST_P(PartFactoryTest, APictureIsTouchedWhereItIsDrawn) {
  const OutlineCase& c = GetParam();
  // The generic part starts with a picture of its own: a part that kept its outline would show.
  GameObject* spritePart = engine::Resources::NewTemplate("FactoryTest/Part", "Part");
  auto stale = Picture("Stale");
  stale->SetPhysicsShape({{{-9, -9}, {9, -9}, {9, 9}}});
  auto* own = spritePart->AddComponent<engine::SpriteRenderer>();
  own->sprite = stale;
  own->flipX = c.flipped;
  std::shared_ptr<engine::Sprite> picture;
  if (c.hasPicture) {
    picture = Picture("Triangle");
    picture->SetPhysicsShape({kRightTriangle});
  }

  GameObject* part = PartFactory::FromPicture(*spritePart, picture, kMadeAt);
  ASSERT_NE(part, nullptr);
  ExpectAt(part, kMadeAt);
  EXPECT_EQ(part->GetComponent<engine::SpriteRenderer>()->sprite, picture);
  auto* outline = part->GetComponent<engine::PolygonCollider2D>();
  ASSERT_NE(outline, nullptr);
  if (c.expected.empty()) {
    EXPECT_EQ(outline->PathCount(), 0);
  } else {
    ASSERT_EQ(outline->PathCount(), 1);
    const Path2D& path = outline->GetPath(0);
    ASSERT_EQ(path.size(), c.expected.size());
    for (size_t i = 0; i < path.size(); ++i) {
      EXPECT_FLOAT_EQ(path[i].x, c.expected[i].x) << "point " << i;
      EXPECT_FLOAT_EQ(path[i].y, c.expected[i].y) << "point " << i;
    }
  }
  const Vector2 at = kMadeAt.XY();
  if (c.touched) {
    EXPECT_TRUE(outline->OverlapPoint({at.x + c.touched->x, at.y + c.touched->y}));
  }
  EXPECT_FALSE(outline->OverlapPoint({at.x + c.untouched.x, at.y + c.untouched.y}));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PartFactoryTest,
    ::testing::Values(OutlineCase{"Upright", false, true, kRightTriangle, Vector2{1.5f, 0.3f}, {-1.5f, 0.3f}},
                      OutlineCase{"Flipped", true, true, {{0, 0}, {-2, 0}, {-2, 1}}, Vector2{-1.5f, 0.3f}, {1.5f, 0.3f}},
                      OutlineCase{"NoPicture", false, false, {}, std::nullopt, {0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace build_test
