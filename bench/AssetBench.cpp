// What a child feels of the game's weight: memory, start-up, the loading bar,
// the cost of a frame and of bringing back a saved building. Start-up runs the
// real program from outside, beside a bare SDL program doing the least a game
// can (open its screen, draw one frame), so the ratio is what counts.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "game/build/Catalogue.h"
#include "game/build/Subscriber.h"
#include "game/persistence/BuildDraft.h"
#include "game/persistence/GODetails.h"
#include "game/persistence/LoadBuilding.h"
#include "game/persistence/SaveBuilding.h"
#include "game/scenes/Scenes.h"
#include "nlohmann/json.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kRoot = fs::temp_directory_path() / "zorvanta-asset-bench";

double Milliseconds(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

struct Run {
  double ms = 0;
  double peakMb = 0;
};

/// Runs a program to its end; its wall time and peak resident memory.
Run RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {Milliseconds(start), usage.ru_maxrss / 1024.0};
}

/// The house a run left on the build screen, which the next run would bring back.
fs::path DraftFile() { return kRoot / "program" / "data" / (std::string(game::BuildDraft::kDraftName) + ".json"); }

std::vector<std::string> GameArgs(const std::string& scene, int frames) {
  const std::string dir = (kRoot / "program").string();
  // Every frame is drawn, as on a device.
  return {ZORVANTA_BINARY, "--headless", "--draw-every-frame", "--scene", scene, "--frames", std::to_string(frames),
          "--data-dir", dir + "/data", "--cache-dir", dir + "/cache", "--config-dir", dir + "/config",
          // A returning player: the guided first play is behind them.
          "--pref", "tutorial=1"};
}

/// Start-up of the game to its first frame of `scene`, and the bare SDL frame in
/// the same run; `ratio` is the game's time over the bare program's.
void StartUp(benchmark::State& state, const std::string& scene) {
  fs::remove(DraftFile());
  double game = 0, bare = 0, peak = 0;
  for (auto _ : state) {
    const Run b = RunProgram({ZORVANTA_BARE_SDL});
    const Run g = RunProgram(GameArgs(scene, 1));
    state.SetIterationTime(g.ms / 1000.0);
    game += g.ms;
    bare += b.ms;
    peak = std::max(peak, g.peakMb);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["gameMs"] = game / n;
  state.counters["bareSdlMs"] = bare / n;
  state.counters["ratio"] = game / bare;
  state.counters["peakMB"] = peak;
}

void BM_ColdStartToFirstBuildFrame(benchmark::State& state) { StartUp(state, game::kBuildScene); }
BENCHMARK(BM_ColdStartToFirstBuildFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ColdStartToFirstMenuFrame(benchmark::State& state) { StartUp(state, game::kMainMenuScene); }
BENCHMARK(BM_ColdStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

/// Peak memory of a scene played for a second by a returning player (from outside).
void PeakMemory(benchmark::State& state, const std::string& scene, bool keepDraft = false) {
  if (!keepDraft) fs::remove(DraftFile());
  double peak = 0;
  for (auto _ : state) {
    const Run g = RunProgram(GameArgs(scene, 60));
    state.SetIterationTime(g.ms / 1000.0);
    peak = std::max(peak, g.peakMb);
  }
  state.counters["peakMB"] = peak;
}

void BM_PeakMemoryBuildScene(benchmark::State& state) { PeakMemory(state, game::kBuildScene); }
BENCHMARK(BM_PeakMemoryBuildScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_PeakMemoryMenu(benchmark::State& state) { PeakMemory(state, game::kMainMenuScene); }
BENCHMARK(BM_PeakMemoryMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// In-process rows ---------------------------------------------------------------------------

engine::EngineOptions Options() {
  engine::EngineOptions o;
  o.echoLog = false;
  o.folders = {(kRoot / "data").string(), (kRoot / "cache").string(), (kRoot / "config").string()};
  return o;
}

/// A headless game at 1920x1080 with every device step, as the program runs it.
struct Game {
  engine::Engine engine{Options()};
  Game() {
    engine::Sprite::ClearCache();
    std::string problem;
    engine::Platform::Install(engine, {}, problem);
    engine::RenderSystem::Install(engine, engine::RenderOptions{});
    engine::AudioSystem::Install(engine, true);
    engine::Services::Install(engine, {true, true});
    engine::TweenSystem::Install(engine);
    engine::Prefs::SetInt("tutorial", 1);
    game::RegisterScenes();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
};

/// The longest frame from pressing play in the menu to the first frame of the
/// build scene, and how many frames the load took.
void BM_MenuToBuildScene(benchmark::State& state) {
  double longest = 0, frames = 0;
  for (auto _ : state) {
    Game g;
    g.engine.GetWorld().LoadSceneNow(game::kMainMenuScene);
    g.Frames(3);
    const auto begin = Clock::now();
    auto op = g.engine.GetWorld().LoadSceneAsync(game::kBuildScene);
    int n = 0;
    // Until the build scene has been drawn once.
    for (int after = 0; after < 2 && n < 1000; ++n) {
      const auto start = Clock::now();
      g.engine.Step();
      longest = std::max(longest, Milliseconds(start));
      if (op->isDone) ++after;
    }
    state.SetIterationTime(Milliseconds(begin) / 1000.0);
    frames = n;
  }
  state.counters["longestFrameMs"] = longest;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_MenuToBuildScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

/// `n` parts of the build scene's pictures spread over the building area.
void AddParts(int n) {
  std::vector<std::shared_ptr<engine::Sprite>> pictures;
  for (const char* catalogue : {"Walls", "Roof", "Door", "Window", "Garden"}) {
    const auto data = game::CategoryObjectData::Load(catalogue);
    for (const auto& entry : data->categoryType) pictures.push_back(entry.objectSprite);
  }
  for (int i = 0; i < n; ++i) {
    auto* o = engine::GameObject::Create("Part " + std::to_string(i));
    o->localPosition = {static_cast<float>(i % 25) * 0.5f - 6.f, static_cast<float>(i / 25 % 10) * 0.4f - 3.f, -1.f};
    o->localScale = {0.5f, 0.5f, 1};
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = pictures[static_cast<size_t>(i) % pictures.size()];
    r->sortingOrder = i % 7;
  }
}

/// One drawn frame of the build scene: empty, with the wall panel open, or with parts.
void BuildSceneFrame(benchmark::State& state, bool panel, int parts) {
  Game g;
  g.engine.GetWorld().LoadSceneNow(game::kBuildScene);
  g.Frames(30);
  if (panel)
    if (auto* s = engine::World::Current().FindObjectOfType<game::Subscriber>()) s->ShowWallSelection();
  if (parts) AddParts(parts);
  g.Frames(90);  // panels slid in, pictures at their drawn size
  for (auto _ : state) g.engine.Step();
}
void BM_BuildSceneFrameEmpty(benchmark::State& state) { BuildSceneFrame(state, false, 0); }
void BM_BuildSceneFramePanelOpen(benchmark::State& state) { BuildSceneFrame(state, true, 0); }
void BM_BuildSceneFrame1000Parts(benchmark::State& state) { BuildSceneFrame(state, false, 1000); }
BENCHMARK(BM_BuildSceneFrameEmpty)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildSceneFramePanelOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildSceneFrame1000Parts)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// A saved building of the build scene's pictures.
game::JsonableListWrapper<game::GODetails> Building(int n) {
  std::vector<std::string> names;
  for (const char* catalogue : {"Walls", "Roof", "Door", "Window", "Garden"}) {
    const auto data = game::CategoryObjectData::Load(catalogue);
    for (const auto& entry : data->categoryType) names.push_back(entry.objectSprite->name);
  }
  game::JsonableListWrapper<game::GODetails> building;
  for (int i = 0; i < n; ++i)
    building.list.emplace_back(names[static_cast<size_t>(i) % names.size()],
                               engine::Vector3{static_cast<float>(i % 25) * 0.5f - 6.f, static_cast<float>(i / 25 % 10) * 0.4f - 3.f, -1.f},
                               engine::Color{1, 1, 1, 1}, i % 7, engine::Vector3{0.5f, 0.5f, 1});
  return building;
}

/// The same with a house of 1,000 parts left on the build screen: it comes back
/// as the draft when the screen opens.
void BM_PeakMemoryBuildScene1000Parts(benchmark::State& state) {
  const fs::path draft = DraftFile();
  {
    engine::Engine engine(Options());
    fs::create_directories(draft.parent_path());
    std::ofstream(draft) << game::ToJson(Building(1000));
  }
  PeakMemory(state, game::kBuildScene, true);
  fs::remove(draft);
}
BENCHMARK(BM_PeakMemoryBuildScene1000Parts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

/// Bringing back a saved building of `n` parts on the viewing screen, the waits
/// between folders left out; memory is the process peak once it is on view.
void BM_LoadSavedBuilding(benchmark::State& state) {
  Game g;
  g.engine.GetWorld().LoadSceneNow(game::kViewingScene);
  g.Frames(3);
  const int n = static_cast<int>(state.range(0));
  const std::string slot = "BenchSlot";
  fs::create_directories(fs::path(game::SaveBuilding::SlotPath(slot)).parent_path());
  std::ofstream(game::SaveBuilding::SlotPath(slot)) << game::ToJson(Building(n));
  auto* loader = engine::World::Current().FindObjectOfType<game::LoadBuilding>();
  if (!loader) {
    state.SkipWithError("the viewing screen has no loader");
    return;
  }
  for (auto _ : state) {
    loader->LoadSlot(slot);  // reads and checks the file; the spawn run waits before its first folder
    for (const auto& folder : loader->listOfThings) loader->LoadObjects(folder._location, folder._isSprite);
    state.PauseTiming();
    g.Frames(1);
    state.counters["parts"] = static_cast<double>(loader->parent->ChildCount());
    for (const auto& child : loader->parent->Children()) engine::GameObject::Destroy(child.get());
    loader->Owner()->SetActive(false);  // ends the waiting spawn run
    loader->Owner()->SetActive(true);
    g.Frames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadSavedBuilding)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Writing a saved building of 1,000 parts, and beside it a bare parse of the same text.
void BM_SaveBuilding(benchmark::State& state) {
  engine::Engine engine(Options());
  const auto building = Building(1000);
  for (auto _ : state) benchmark::DoNotOptimize(game::ToJson(building));
}
BENCHMARK(BM_SaveBuilding)->Unit(benchmark::kMillisecond);

void BM_BareJsonParseOfASave(benchmark::State& state) {
  engine::Engine engine(Options());
  const std::string text = game::ToJson(Building(1000));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
}
BENCHMARK(BM_BareJsonParseOfASave)->Unit(benchmark::kMillisecond);

}  // namespace
