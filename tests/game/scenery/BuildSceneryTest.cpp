// The build scene's backdrop stays behind the child's work and out of its way.
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenery/ParallaxCamera.h"
#include "game/scenes/BuildScenery.h"
#include "tests/game/scenery/SceneryFixture.h"

namespace scenery_test {
namespace {

using engine::GameObject;

TEST_F(SceneryTest, BuildSceneryStaysBehindUntaggedAndUntouchable) {
  GameObject* building = nullptr;
  GameObject* camera = nullptr;
  Scene([&] {
    building = GameObject::Create("Building");
    building->tag = "GameScene";
    camera = GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    game::AddBuildScenery(building, camera);
  });
  // Scene already ran the start frame. Thirty more follow, so whatever the scenery adds or changes
  // while it runs is checked too.
  Frames(30);
  EXPECT_EQ(building->ChildCount(), 0u);
  EXPECT_NE(camera->GetComponent<game::ParallaxCamera>(), nullptr);
  int sprites = 0;
  // The walk covers the whole world. The building and the camera are skipped because the test made
  // them itself, and the building's "GameScene" tag would fail the untagged check.
  world().Walk([&](GameObject* o) {
    if (o == building || o == camera) return;
    EXPECT_EQ(o->tag, GameObject::kUntagged) << o->Path();
    EXPECT_EQ(o->GetComponent<engine::PolygonCollider2D>(), nullptr) << o->Path();
    if (auto* r = o->GetComponent<engine::SpriteRenderer>()) {
      ++sprites;
      EXPECT_LT(r->sortingOrder, -150) << o->Path();
      EXPECT_GT(o->Position().z, 0) << o->Path();
      EXPECT_NE(r->sprite, nullptr) << o->Path();
    }
  });
  // Without this minimum the checks inside the walk would also pass if no sprite had been made.
  EXPECT_GE(sprites, 3);
}

TEST_F(SceneryTest, BuildSceneryWithoutABuildingAddsNothing) {
  size_t before = 0, after = 0;
  // Both counts are taken inside the build step, so the only thing that runs between them is the
  // call under test.
  Scene([&] {
    world().Walk([&](GameObject*) { ++before; });
    game::AddBuildScenery(nullptr, nullptr);
    world().Walk([&](GameObject*) { ++after; });
  });
  EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace scenery_test
