/*
 * Tests for tracing outlines from a picture's alpha and for asking which collider lies under a
 * point or along a ray. Small pictures are drawn as rows of text, traced, and checked against the
 * pixels they came from. The physics tests place square colliders through one helper and compare
 * each query with the collider expected on top. Where colliders overlap at a point, the higher
 * sorting order wins, then the smaller z, then the one enabled last; along a ray the nearest wins.
 * Several tests move, scale or switch off an object and query again without a frame in between.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/ShapeTracer.h"
#include "engine/render/SpriteRenderer.h"
#include "nlohmann/json.hpp"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

/// A picture from rows of text: '#' is opaque, anything else clear.
Image Picture(const std::vector<std::string>& rows) {
  // Needs at least one row, and all rows as long as the first, which sets the width. Row 0 is y 0.
  Image image;
  image.height = static_cast<int>(rows.size());
  image.width = static_cast<int>(rows[0].size());
  // Every channel starts at 255, so clear pixels are white with alpha 0 and only alpha tells the
  // two kinds apart.
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.At(x, y)[3] = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? 255 : 0;
  return image;
}

/// Even-odd over all paths, in the tracer's pixel coordinates.
bool InsideAll(const std::vector<Path2D>& paths, Vector2 p) {
  // Counts the edges to the right of the point; each one flips the answer. The one flag runs
  // through all paths, so a point in a ring's hole is flipped twice and ends outside. Comparing y
  // with > on both ends counts a shared corner once and skips level edges, which would otherwise
  // divide by zero.
  bool inside = false;
  for (auto& path : paths)
    for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++)
      if ((path[i].y > p.y) != (path[j].y > p.y) &&
          p.x < (path[j].x - path[i].x) * (p.y - path[i].y) / (path[j].y - path[i].y) + path[i].x)
        inside = !inside;
  return inside;
}

TEST(ShapeTracerTest, OutlinesMatchTheFixtures) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    // A hole is a path of its own, so the ring has two, as many as the two islands.
    size_t paths;
  };
  const Case cases[] = {
      {"square", {"......", ".####.", ".####.", ".####.", ".####.", "......"}, 1},
      {"L shape", {"##....", "##....", "##....", "######", "######"}, 1},
      {"ring", {"######", "######", "##..##", "##..##", "######", "######"}, 2},
      {"two islands", {"###...###", "###...###", "###...###"}, 2},
  };
  ShapeTracer::Options exact;
  // Pixel centres lie half a pixel from the nearest edge, so a tolerance of 0.1 cannot move an
  // outline across one. The smallest outline, the ring's hole of 2x2, is above the least area of
  // 1.
  exact.tolerancePixels = 0.1f;
  exact.minAreaPixels = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image image = Picture(c.rows);
    const auto paths = ShapeTracer::TracePixels(image, exact);
    ASSERT_EQ(paths.size(), c.paths);
    // Every pixel centre is inside exactly when the pixel is opaque.
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        EXPECT_EQ(InsideAll(paths, {x + 0.5f, y + 0.5f}), image.At(x, y)[3] == 255) << x << "," << y;
  }
}

TEST(ShapeTracerTest, SquareAndLAreTheirCornersOnly) {
  ShapeTracer::Options o;
  o.minAreaPixels = 1;
  o.tolerancePixels = 0.1f;
  // Exact counts: points left along a straight side would raise them above the four corners of a
  // square or the six of an L.
  EXPECT_EQ(ShapeTracer::TracePixels(Picture({"......", ".####.", ".####.", ".####.", "......"}), o)[0].size(), 4u);
  EXPECT_EQ(ShapeTracer::TracePixels(Picture({"##....", "##....", "######", "######"}), o)[0].size(), 6u);
}

TEST(ShapeTracerTest, WorldUnitsAreAboutThePivotWithYUp) {
  // A 4x2 opaque block at 2 px per unit, pivot bottom-middle: x -1..1, y 0..1.
  const auto paths = ShapeTracer::Trace(Picture({"####", "####"}), 2, {0.5f, 0});
  ASSERT_EQ(paths.size(), 1u);
  // The starting values lie outside the expected range, so the first point replaces them.
  float minX = 9, maxX = -9, minY = 9, maxY = -9;
  for (Vector2 p : paths[0]) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  EXPECT_EQ(minX, -1);
  EXPECT_EQ(maxX, 1);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, 1);
}

TEST(ShapeTracerTest, SimplifiesAStaircaseWithinTolerance) {
  // A diagonal edge 40 pixels long: the staircase collapses to a few points.
  std::vector<std::string> rows;
  // Row y has y + 1 opaque pixels and 39 - y clear ones, always 40 in all: one in the top row,
  // forty in the bottom one.
  for (int y = 0; y < 40; ++y) rows.push_back(std::string(static_cast<size_t>(y + 1), '#') + std::string(static_cast<size_t>(39 - y), '.'));
  const auto paths = ShapeTracer::TracePixels(Picture(rows));
  ASSERT_EQ(paths.size(), 1u);
  // A triangle needs three points; six leaves some room without letting the steps through.
  EXPECT_LE(paths[0].size(), 6u);
}

class PhysicsTest : public testing_support::EngineTest {
 protected:
  // Makes a square collider reaching half units each way from its object's origin, in local
  // coordinates, so the object's place and scale act on it. Passing kNoRenderer as the order
  // leaves the renderer out.
  PolygonCollider2D* Box(const std::string& name, Vector3 at, float half, int order, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->localPosition = at;
    if (order != kNoRenderer) o->AddComponent<SpriteRenderer>()->sortingOrder = order;
    auto* c = o->AddComponent<PolygonCollider2D>();
    c->SetPathCount(1);
    c->SetPath(0, {{-half, -half}, {half, -half}, {half, half}, {-half, half}});
    return c;
  }
  // Marks a box without a renderer, so it cannot serve as a real sorting order.
  static constexpr int kNoRenderer = -999;
};

TEST_F(PhysicsTest, TopmostColliderWinsWhereTheyOverlap) {
  auto* low = Box("Low", {0, 0, 0}, 1, 1);
  // Lies deepest at z 5 but has the highest order, so it shows that order is compared before
  // depth.
  auto* high = Box("High", {0.5f, 0, 5}, 1, 2);
  auto* nearer = Box("Nearer", {-0.5f, 0, -1}, 1, 1);
  // A child without its own renderer takes its parent's order.
  auto* child = Box("Child", {0, 0, 0}, 0.3f, kNoRenderer, high->Owner());
  // The place is relative to High: (0.5 + 0.5, 0 + 0.5, 5 - 2) gives (1, 0.5, 3), and the box
  // reaches 0.3 around it. It is set after the collider was made, so the query has to follow the
  // move.
  child->Owner()->localPosition = {0.5f, 0.5f, -2};
  struct Case {
    Vector2 at;
    PolygonCollider2D* expected;
  };
  const Case cases[] = {
      {{0.2f, -0.5f}, high},     // all three: the highest order
      {{-1.2f, 0}, nearer},      // only low and nearer: same order, nearer z
      {{0.8f, 0.1f}, high},      // high and low
      {{1.0f, 0.5f}, child},     // the child sits nearer than its parent
      {{5, 5}, nullptr},         // outside everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    EXPECT_EQ(Physics2D::OverlapPoint(c.at), c.expected);
    // A ray without a direction is a question about its starting point, and has to agree with
    // OverlapPoint.
    const RaycastHit2D hit = Physics2D::Raycast(c.at, {0, 0});
    EXPECT_EQ(hit.collider, c.expected);
    if (hit) {
      EXPECT_EQ(hit.point, c.at);
    }
  }
  (void)low;
}

TEST_F(PhysicsTest, EvenOddMakesAHoleAndFollowsTheTransform) {
  GameObject* o = GameObject::Create("Frame");
  auto* c = o->AddComponent<PolygonCollider2D>();
  c->SetPathCount(2);
  c->SetPath(0, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
  c->SetPath(1, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  EXPECT_EQ(c->PathCount(), 2);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), c);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);

  o->localPosition = {10, 0, 0};
  // Around x 10 at twice the size, the frame now spans 6 to 14 and its hole 8 to 12. So 13 hits,
  // 11.5 falls in the hole and 1.5 is left of everything.
  o->localScale = {2, 2, 1};
  Frames(1);
  EXPECT_EQ(Physics2D::OverlapPoint({10 + 3, 0}), c);
  EXPECT_EQ(Physics2D::OverlapPoint({10 + 1.5f, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);

  o->SetActive(false);
  // The same point hit before; an inactive object is out of the queries at once, with no frame
  // run.
  EXPECT_EQ(Physics2D::OverlapPoint({10 + 3, 0}), nullptr);
}

TEST_F(PhysicsTest, QueryTestsOnlyCollidersNearThePoint) {
  // A grid of 20 by 20, three units apart. Each box reaches one unit from its centre, which leaves
  // gaps one unit wide.
  for (int i = 0; i < 400; ++i) Box("B" + std::to_string(i), {float(i % 20) * 3, float(i / 20) * 3, 0}, 1, 0);
  EXPECT_TRUE(Physics2D::OverlapPoint({30, 30}));
  // At most 4 of the 400 may be tested; going through them all would give the right answer and
  // still fail here.
  EXPECT_LE(Physics2D::LastQueryCandidateCount(), 4u);
  // In the gap between the boxes that end at 31 and those that begin at 32, on both axes.
  EXPECT_FALSE(Physics2D::OverlapPoint({31.5f, 31.5f}));
  EXPECT_LE(Physics2D::LastQueryCandidateCount(), 4u);
}

TEST_F(PhysicsTest, PlacesAndSizesFarBeyondTheSceneAreStillFoundWhereTheyStand) {
  // A part read from a file may stand or be scaled anywhere a float reaches.
  auto* far = Box("Far", {1e30f, -1e30f, 0}, 1, 5);
  auto* huge = Box("Huge", {0, 0, 0}, 1, 1);
  huge->Owner()->localScale = {1e30f, 1e30f, 1};
  auto* near = Box("Near", {3, 3, 0}, 1, 2);
  struct Case {
    Vector2 at;
    PolygonCollider2D* expected;
  };
  const Case cases[] = {
      {{1e30f, -1e30f}, far},   {{0, 0}, huge},      {{3, 3}, near},
      {{-3e38f, 3e38f}, nullptr}, {{5e29f, 5e29f}, huge}, {{200, -300}, huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    EXPECT_EQ(Physics2D::OverlapPoint(c.at), c.expected);
  }
  // Starts on a corner of huge and runs inward along the diagonal on which near lies too; huge is
  // met first.
  EXPECT_EQ(Physics2D::Raycast({1e30f, 1e30f}, {-1, -1}, 1e30f).collider, huge);
}

TEST_F(PhysicsTest, AmongEqualsTheOneEnabledLastIsOnTopWhateverWasTakenAwayBetween) {
  // Same order and depth: the one drawn later wins; taking colliders away (a building
  // cleared part by part) and back keeps that rule.
  std::vector<PolygonCollider2D*> boxes;
  for (int i = 0; i < 6; ++i) boxes.push_back(Box("B" + std::to_string(i), {0, 0, 0}, 1, 3));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), boxes[5]);
  // Removed out of order, from the end and the middle. Boxes 0, 1 and 4 remain, so 4 is on top.
  for (int i : {5, 2, 3}) boxes[static_cast<size_t>(i)]->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), boxes[4]);
  boxes[2]->SetEnabled(true);  // back, as the latest
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), boxes[2]);
  boxes[4]->SetEnabled(false);
  boxes[2]->SetEnabled(false);
  // Only 0 and 1 are left; 1 was enabled after 0.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), boxes[1]);
  // Four of the six are already off; switching them off again must not disturb the rest.
  for (PolygonCollider2D* b : boxes) b->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  boxes[0]->SetEnabled(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), boxes[0]);
}

TEST_F(PhysicsTest, RayAlongADirectionMeetsTheFirstCollider) {
  auto* a = Box("A", {5, 0, 0}, 1, 0);
  Box("B", {10, 0, 0}, 1, 9);
  const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  // B has the far higher order but stands behind A: along a ray distance decides, not the order.
  EXPECT_EQ(hit.collider, a);
  EXPECT_NEAR(hit.point.x, 4, 1e-4);
  EXPECT_NEAR(hit.distance, 4, 1e-4);
  // A begins at x 4, so a ray of 3.5 stops half a unit short.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3.5f));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
}

TEST_F(PhysicsTest, TemplateColliderTakesItsSpritesShape) {
  auto doc = nlohmann::json::parse(R"({"name": "Part", "components": [
      {"$type": "SpriteRenderer", "sprite": "Base/Barn Base"}, {"$type": "PolygonCollider2D"}]})");
  auto root = Resources::TemplateFromJson(doc, "test");
  ASSERT_TRUE(root);
  auto* renderer = root->GetComponent<SpriteRenderer>();
  if (!renderer->sprite) GTEST_SKIP() << "the art is not there";
  GameObject* part = GameObject::Instantiate(*root);
  auto* collider = part->GetComponent<PolygonCollider2D>();
  ASSERT_GE(collider->PathCount(), 1);
  // The shape must be there right after the copy is made, with as many points as the sprite's own
  // first outline.
  EXPECT_EQ(collider->GetPath(0).size(), renderer->sprite->PhysicsShape()[0].size());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), collider);
}

TEST_F(PhysicsTest, ColliderWithoutAuthoredShapeIsTracedFromAlpha) {
  GameObject* o = GameObject::Create("Traced");
  auto* r = o->AddComponent<SpriteRenderer>();
  // Six pixels at 2 to the unit make the ring 3 units wide, -1.5 to 1.5, with a hole from -0.5 to
  // 0.5. The sprite is set before the collider is added, which has its paths at once.
  r->sprite = Sprite::FromImage("Ring", Picture({"######", "######", "##..##", "##..##", "######", "######"}), 2);
  auto* c = o->AddComponent<PolygonCollider2D>();
  EXPECT_EQ(c->PathCount(), 2);
  EXPECT_EQ(Physics2D::OverlapPoint({-1.25f, 0}), c);  // in the ring
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);  // in the hole
}

}  // namespace
