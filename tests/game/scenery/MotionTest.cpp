// Parallax layers, drifting and wrapping clouds, and butterfly loops.
#include <ostream>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/scenery/ButterflyWaypoint.h"
#include "game/scenery/CloudMove.h"
#include "game/scenery/CloudWrap.h"
#include "game/scenery/ParallaxBackground.h"
#include "game/scenery/ParallaxCamera.h"
#include "game/scenery/ParallaxLayer.h"
#include "tests/game/scenery/SceneryFixture.h"

namespace scenery_test {
namespace {

using engine::GameObject;
using engine::Vector3;

// `layerMoveX` is the signed distance the layer must travel from its start, and `callbacks` is how
// often the camera may report a move.
struct ParallaxCase {
  const char* label;
  float factor;
  Vector3 cameraMove;
  float layerMoveX;
  int callbacks;
};
std::ostream& operator<<(std::ostream& os, const ParallaxCase& c) { return os << c.label; }

class ParallaxFollow : public SceneryTest, public testing::WithParamInterface<ParallaxCase> {};

TEST_P(ParallaxFollow, LayerCopiesItsShareOfTheCameraMove) {
  const ParallaxCase& c = GetParam();
  GameObject* camera = nullptr;
  GameObject* layer = nullptr;
  game::ParallaxCamera* follow = nullptr;
  Scene([&] {
    camera = GameObject::Create("Main Camera");
    // The camera starts away from the origin. If the follow took that starting position for a
    // move, the layer would be shifted before the test begins.
    camera->localPosition = {3, 1, -10};
    camera->AddComponent<engine::Camera>();
    follow = camera->AddComponent<game::ParallaxCamera>();
    GameObject* background = GameObject::Create("Background");
    background->AddComponent<game::ParallaxBackground>();
    layer = GameObject::Create("Hills", background);
    layer->localPosition = {5, 2, 1};
    layer->AddComponent<game::ParallaxLayer>()->parallaxFactor = c.factor;
  });
  // The listener is added after the start frame, so it counts only what the test's own move
  // causes.
  int calls = 0;
  follow->onCameraTranslate.AddListener([&](float) { ++calls; });
  camera->localPosition = camera->localPosition + c.cameraMove;
  // The camera moves once but three frames run. The move must be reported on one of them and not
  // again while the camera stands still.
  Frames(3);
  EXPECT_FLOAT_EQ(layer->localPosition.x, 5 + c.layerMoveX);
  EXPECT_FLOAT_EQ(layer->localPosition.y, 2);
  EXPECT_EQ(calls, c.callbacks);
}

// The layer moves by the camera's x move times the factor: 2 * 0.5 = 1 takes it from 5 to 6, and
// -3 * 1 takes it to 2. A factor of 0 leaves the layer still, though the move is reported. A
// purely vertical move is not reported at all.
INSTANTIATE_TEST_SUITE_P(Cases, ParallaxFollow,
                         testing::Values(ParallaxCase{"half of +2", 0.5f, {2, 0, 0}, 1.f, 1},
                                         ParallaxCase{"fixed on screen", 1.f, {-3, 0, 0}, -3.f, 1},
                                         ParallaxCase{"fixed in the world", 0.f, {4, 0, 0}, 0.f, 1},
                                         ParallaxCase{"vertical only", 0.5f, {0, 2, 0}, 0.f, 0}));

// The number is the child's index among all children, not among the layers. "Plain" has no layer
// and keeps its name but still uses up index 1, so the third child becomes "Layer-2" although only
// two layers are listed.
TEST_F(SceneryTest, LayersAreNamedByTheirPlaceAmongAllChildren) {
  game::ParallaxBackground* background = nullptr;
  Scene([&] {
    GameObject* root = GameObject::Create("Background");
    background = root->AddComponent<game::ParallaxBackground>();
    GameObject::Create("Far", root)->AddComponent<game::ParallaxLayer>();
    GameObject::Create("Plain", root);
    GameObject::Create("Near", root)->AddComponent<game::ParallaxLayer>();
  });
  GameObject* root = background->Owner();
  EXPECT_EQ(root->Child(0)->name, "Layer-0");
  EXPECT_EQ(root->Child(1)->name, "Plain");
  EXPECT_EQ(root->Child(2)->name, "Layer-2");
  EXPECT_EQ(background->parallaxLayers.size(), 2u);
}

// The camera has no ParallaxCamera, so nothing reports its moves. The layer is still collected,
// and its factor of 1 would carry it the full 5 units if a link existed.
TEST_F(SceneryTest, BackgroundWithoutAParallaxCameraNeverMoves) {
  GameObject* camera = nullptr;
  GameObject* layer = nullptr;
  game::ParallaxBackground* background = nullptr;
  Scene([&] {
    camera = GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    GameObject* root = GameObject::Create("Background");
    background = root->AddComponent<game::ParallaxBackground>();
    layer = GameObject::Create("Hills", root);
    layer->AddComponent<game::ParallaxLayer>()->parallaxFactor = 1;
  });
  camera->localPosition.x += 5;
  Frames(2);
  EXPECT_EQ(background->parallaxLayers.size(), 1u);
  EXPECT_FLOAT_EQ(layer->localPosition.x, 0);
}

TEST_F(SceneryTest, CloudDriftsToTheMiddleInSixMinutesThenRests) {
  GameObject* cloud = nullptr;
  Scene([&] {
    cloud = GameObject::Create("Cloud");
    cloud->localPosition = {30, 4, 1};
    cloud->AddComponent<game::CloudMove>();
  });
  Seconds(180);
  // Only the range is checked here, since the test does not fix how the speed changes along the
  // way.
  const float halfway = cloud->Position().x;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 30);
  // 180 and 181 seconds plus the start frame pass the six minutes by about a second, so the cloud
  // must have arrived.
  Seconds(181);
  EXPECT_FLOAT_EQ(cloud->Position().x, 0);
  EXPECT_FLOAT_EQ(cloud->Position().y, 4);
  // A new activation drifts again from where it stands, with only one drift at a time.
  cloud->localPosition.x = -12;
  cloud->SetActive(false);
  cloud->SetActive(true);
  Frames(1);
  EXPECT_GT(cloud->Position().x, -12);
  EXPECT_EQ(engine::TweenSystem::IsTweening(cloud), true);
  // The second drift also gets its full six minutes, although it has 12 units to cover instead of
  // 30.
  Seconds(361);
  EXPECT_FLOAT_EQ(cloud->Position().x, 0);
}

TEST_F(SceneryTest, WrappingCloudComesBackInOnTheFarSide) {
  GameObject* cloud = nullptr;
  Scene([&] {
    GameObject* layer = GameObject::Create("Layer");
    layer->localPosition = {100, 0, 0};  // the wrap counts in the layer's space
    cloud = GameObject::Create("Cloud", layer);
    cloud->localPosition = {1.5f, 3, 0};
    auto* wrap = cloud->AddComponent<game::CloudWrap>();
    wrap->speed = 1;
    wrap->minX = -2;
    wrap->maxX = 2;
  });
  struct Sample {
    float seconds;  // since the scene started
    float x;
  };
  // At speed 1 the cloud goes from 1.5 to 1.75 in 0.25 s, reaches 2 at 0.5 s and comes back in at
  // -2, so it is at -1.5 after 1 s. The range is 4 wide, so it repeats every 4 s: 5 s gives -1.5
  // again.
  const std::vector<Sample> samples = {{0.25f, 1.75f}, {1.f, -1.5f}, {4.f, 1.5f}, {5.f, -1.5f}};
  // Scene has already run one frame, so the clock starts at 1/60 s and not at 0.
  float t = 1 / 60.f;
  for (const Sample& s : samples) {
    // Seconds advances by a span, while the samples are times since the start, hence the
    // difference from the last one.
    Seconds(s.seconds - t);
    t = s.seconds;
    // The tolerance equals three frames of drift, which leaves room for rounding to whole frames
    // and for where exactly the wrap happens.
    EXPECT_NEAR(cloud->localPosition.x, s.x, 0.05f) << "at " << s.seconds << " s";
  }
  EXPECT_FLOAT_EQ(cloud->localPosition.y, 3);
}

TEST_F(SceneryTest, ButterflyFliesItsLoopAgainAndAgain) {
  GameObject* butterfly = nullptr;
  game::ButterflyWaypoint* waypoint = nullptr;
  Scene([&] {
    butterfly = GameObject::Create("Butterfly");
    butterfly->localPosition = {0, 0, 0.5f};
    waypoint = butterfly->AddComponent<game::ButterflyWaypoint>();
    // Out to (2, 1) and back home, in triplets of waypoint and two control points.
    waypoint->_path = {{2, 1, 0}, {0, 1, 0}, {1, 2, 0}, {0, 0, 0}, {3, 0, 0}, {2, -1, 0}};
  });
  ASSERT_TRUE(waypoint->Flight());
  // A loop count of -1 means the flight repeats without end.
  EXPECT_EQ(waypoint->Flight()->Loops(), -1);
  EXPECT_FLOAT_EQ(waypoint->Flight()->Duration(), 5.f);
  // Half a lap of 5 s, less the frame Scene ran. The next check asks only that the butterfly is
  // clearly away from home.
  Seconds(2.5f - 1 / 60.f);
  const Vector3 mid = butterfly->Position();
  EXPECT_GT(mid.XY().Length(), 0.5f);
  // At 5 s the lap closes, so the butterfly must be back at the origin.
  Seconds(2.5f);
  EXPECT_NEAR(butterfly->Position().x, 0, 1e-3f);
  EXPECT_NEAR(butterfly->Position().y, 0, 1e-3f);
  // At 7.5 s it is halfway through the second lap and must be where it was at 2.5 s, so every lap
  // follows the same path.
  Seconds(2.5f);
  EXPECT_NEAR(butterfly->Position().x, mid.x, 1e-3f);
  EXPECT_NEAR(butterfly->Position().y, mid.y, 1e-3f);
  // The path points have z = 0, yet the butterfly keeps its own depth, so the flight must move it
  // in x and y only.
  EXPECT_FLOAT_EQ(butterfly->Position().z, 0.5f);
}

TEST_F(SceneryTest, ButterflyWithTooShortAPathStaysPut) {
  // The capture begins before the scene is built, so a message logged during the start is caught
  // as well.
  engine::LogCapture log;
  GameObject* butterfly = nullptr;
  Scene([&] {
    butterfly = GameObject::Create("Butterfly");
    butterfly->localPosition = {1, 2, 0};
    // Two points cannot fill one triplet of a waypoint and its two control points, so no flight
    // may start.
    butterfly->AddComponent<game::ButterflyWaypoint>()->_path = {{3, 3, 0}, {4, 4, 0}};
  });
  Seconds(1);
  EXPECT_FLOAT_EQ(butterfly->Position().x, 1);
  EXPECT_TRUE(log.Contains("fewer than three path points"));
}

}  // namespace
}  // namespace scenery_test
