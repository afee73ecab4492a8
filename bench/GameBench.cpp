// How long the things a child waits on take: a touch finding its part among
// many, a saved building written and read back, and a whole build-scene frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "game/persistence/GODetails.h"
#include "game/scenes/Scenes.h"

namespace {

engine::EngineOptions HeadlessOptions() {
  const auto root = std::filesystem::temp_directory_path() / "zorvanta-bench";
  engine::EngineOptions o;
  o.echoLog = false;
  o.assetDir = ZORVANTA_ASSET_DIR;
  o.folders = {(root / "data").string(), (root / "cache").string(), (root / "config").string()};
  return o;
}

// A touch among `n` parts spread over the building area.
void BM_PointQuery(benchmark::State& state) {
  engine::Engine engine(HeadlessOptions());
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* o = engine::GameObject::Create("Part");
    o->localPosition = {static_cast<float>(i % 40) * 0.6f - 12.f, static_cast<float>(i / 40) * 0.6f - 6.f, 0};
    auto* c = o->AddComponent<engine::PolygonCollider2D>();
    c->SetPathCount(1);
    c->SetPath(0, {{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}});
  }
  engine.Step();
  float x = -12.f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::Physics2D::Raycast({x, 0.1f}, {0, 0}));
    x = x > 12.f ? -12.f : x + 0.37f;
  }
}
BENCHMARK(BM_PointQuery)->Arg(50)->Arg(400)->Arg(2000);

// A saved building of `n` parts written and read back.
void BM_SavedBuildingRoundTrip(benchmark::State& state) {
  engine::Engine engine(HeadlessOptions());
  game::JsonableListWrapper<game::GODetails> building;
  for (int i = 0; i < state.range(0); ++i)
    building.list.emplace_back("Flowers_Daisy", engine::Vector3{0.1f * static_cast<float>(i), -4.3f, -5.f}, engine::Color{1, 0.42f, 0.42f, 1},
                               7, engine::Vector3{1.1f, 1.1f, 1.f});
  for (auto _ : state) {
    const std::string text = game::ToJson(building);
    benchmark::DoNotOptimize(game::FromJson(text, "bench"));
  }
}
BENCHMARK(BM_SavedBuildingRoundTrip)->Arg(10)->Arg(1000);

// One frame of the build scene, headless at 1920x1080.
void BM_BuildSceneFrame(benchmark::State& state) {
  engine::Engine engine(HeadlessOptions());
  std::string problem;
  engine::Platform::Install(engine, {}, problem);
  engine::RenderSystem::Install(engine, engine::RenderOptions{});
  engine::AudioSystem::Install(engine, true);
  engine::Services::Install(engine, {true, true});
  engine::TweenSystem::Install(engine);
  game::RegisterScenes();
  engine.GetWorld().LoadSceneNow(game::kBuildScene);
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_BuildSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
