// What a child feels of the game's weight: memory, start-up, the loading bar,
// the cost of a frame and of bringing back a saved building. Start-up runs the
// real program from outside, beside a bare SDL program doing the least a game
// can (open its screen, draw one frame), so the ratio is what counts.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/build/Catalogue.h"
#include "game/build/EventManager.h"
#include "game/build/Garden.h"
#include "game/build/Window.h"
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

/// Starts the measured programs from a small process of its own, forked before
/// the bench grows. A program's peak memory counts what its process held when it
/// was forked, and by the later rows the bench holds a GL driver and whole scenes:
/// forked from the bench itself, every program would weigh at least that much.
class Starter {
 public:
  static Starter& Instance() {
    static Starter starter;
    return starter;
  }

  /// Runs a program to its end; its wall time and peak resident memory.
  Run Start(const std::vector<std::string>& args) {
    std::string message;
    for (const std::string& a : args) message += a + '\0';
    const uint32_t size = static_cast<uint32_t>(message.size());
    Run run;
    if (!WriteAll(toStarter_, &size, sizeof size) || !WriteAll(toStarter_, message.data(), size) ||
        !ReadAll(fromStarter_, &run, sizeof run))
      run = Direct(args);  // no starter (it could not be made): from the bench itself
    return run;
  }

 private:
  Starter() {
    signal(SIGPIPE, SIG_IGN);  // a starter gone is a failed write, not the bench's end
    int ask[2], answer[2];
    if (pipe(ask) != 0 || pipe(answer) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
      close(ask[1]);
      close(answer[0]);
      Serve(ask[0], answer[1]);
    }
    close(ask[0]);
    close(answer[1]);
    if (pid < 0) return;
    toStarter_ = ask[1];
    fromStarter_ = answer[0];
  }

  [[noreturn]] static void Serve(int in, int out) {
    uint32_t size = 0;
    while (ReadAll(in, &size, sizeof size)) {
      std::string message(size, '\0');
      if (!ReadAll(in, message.data(), size)) break;
      std::vector<std::string> args;
      for (size_t from = 0; from < message.size();) {
        const size_t end = message.find('\0', from);
        args.push_back(message.substr(from, end - from));
        from = end + 1;
      }
      const Run run = Direct(args);
      if (!WriteAll(out, &run, sizeof run)) break;
    }
    _exit(0);  // the bench has ended: nothing of its own to tidy
  }

  static Run Direct(std::vector<std::string> args) {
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

  /// All `n` bytes through `fd` by `move` (read or write), however many calls it takes.
  template <class Move, class Byte>
  static bool Whole(Move move, int fd, Byte* p, size_t n) {
    while (n > 0) {
      const ssize_t done = move(fd, p, n);
      if (done <= 0) return false;
      p += done;
      n -= static_cast<size_t>(done);
    }
    return true;
  }
  static bool WriteAll(int fd, const void* data, size_t n) { return Whole(::write, fd, static_cast<const char*>(data), n); }
  static bool ReadAll(int fd, void* data, size_t n) { return Whole(::read, fd, static_cast<char*>(data), n); }

  int toStarter_ = -1, fromStarter_ = -1;
};

// Made as the bench starts, while it is still small.
[[maybe_unused]] Starter& starter = Starter::Instance();

Run RunProgram(const std::vector<std::string>& args) { return Starter::Instance().Start(args); }

/// The house a run left on the build screen, which the next run would bring back.
fs::path DraftFile() { return kRoot / "program" / "data" / (std::string(game::BuildDraft::kDraftName) + ".json"); }

/// Whether the game's content is where the bench was built to find it; a row
/// without it would measure a scene with no pictures, so it stops and says why.
bool ContentFound(benchmark::State& state) {
  static const bool found = fs::is_directory(fs::path(ZORVANTA_ASSET_DIR) / "Walls");
  if (!found)
    state.SkipWithError("the game's content folder " ZORVANTA_ASSET_DIR
                        " is missing (the bench reads it from the source tree it was built from)");
  return found;
}

std::vector<std::string> GameArgs(const std::string& scene, int frames) {
  const std::string dir = (kRoot / "program").string();
  // Every frame is drawn, as on a device.
  return {ZORVANTA_BINARY, "--headless", "--draw-every-frame", "--assets", ZORVANTA_ASSET_DIR,
          "--scene", scene, "--frames", std::to_string(frames),
          "--data-dir", dir + "/data", "--cache-dir", dir + "/cache", "--config-dir", dir + "/config",
          // A returning player: the guided first play is behind them.
          "--pref", "tutorial=1"};
}

/// Start-up of the game to its first frame of `scene`, and the bare SDL frame in
/// the same run; `ratio` is the game's time over the bare program's. With
/// ZORVANTA_BENCH_BEFORE naming another build of the game (the program as it was
/// before a change), that one starts in each iteration too: `beforeMs`, `beforeRatio`.
void StartUp(benchmark::State& state, const std::string& scene) {
  if (!ContentFound(state)) return;
  fs::remove(DraftFile());
  const char* before = std::getenv("ZORVANTA_BENCH_BEFORE");
  double game = 0, bare = 0, peak = 0, earlier = 0;
  for (auto _ : state) {
    const Run b = RunProgram({ZORVANTA_BARE_SDL});
    if (before && *before) {
      std::vector<std::string> args = GameArgs(scene, 1);
      args[0] = before;
      earlier += RunProgram(args).ms;
    }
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
  if (before && *before) {
    state.counters["beforeMs"] = earlier / n;
    state.counters["beforeRatio"] = earlier / bare;
  }
}

void BM_ColdStartToFirstBuildFrame(benchmark::State& state) { StartUp(state, game::kBuildScene); }
BENCHMARK(BM_ColdStartToFirstBuildFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ColdStartToFirstMenuFrame(benchmark::State& state) { StartUp(state, game::kMainMenuScene); }
BENCHMARK(BM_ColdStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

/// Peak memory of a scene played for a second by a returning player (from outside),
/// beside the bare SDL frame's (`bareSdlPeakMB`). With ZORVANTA_BENCH_BEFORE, that program plays the same second in each
/// iteration too, with the same house left on the build screen: `beforePeakMB`.
void PeakMemory(benchmark::State& state, const std::string& scene, bool keepDraft = false) {
  if (!ContentFound(state)) return;
  if (!keepDraft) fs::remove(DraftFile());
  const char* before = std::getenv("ZORVANTA_BENCH_BEFORE");
  std::string draft;
  if (keepDraft) {
    std::ifstream in(DraftFile(), std::ios::binary);
    draft.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto ResetDraft = [&](const std::string& kept) {
    if (keepDraft)
      std::ofstream(DraftFile(), std::ios::binary) << kept;
    else
      fs::remove(DraftFile());
  };
  double peak = 0, earlier = 0, bare = 0;
  for (auto _ : state) {
    bare = std::max(bare, RunProgram({ZORVANTA_BARE_SDL}).peakMb);
    if (before && *before) {
      std::vector<std::string> args = GameArgs(scene, 60);
      args[0] = before;
      earlier = std::max(earlier, RunProgram(args).peakMb);
      // Each run leaves the house it ends with as the draft: the next one starts from the same.
      ResetDraft(draft);
    }
    const Run g = RunProgram(GameArgs(scene, 60));
    state.SetIterationTime(g.ms / 1000.0);
    peak = std::max(peak, g.peakMb);
    ResetDraft(draft);
  }
  state.counters["peakMB"] = peak;
  state.counters["bareSdlPeakMB"] = bare;
  if (before && *before) state.counters["beforePeakMB"] = earlier;
}

void BM_PeakMemoryBuildScene(benchmark::State& state) { PeakMemory(state, game::kBuildScene); }
BENCHMARK(BM_PeakMemoryBuildScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_PeakMemoryMenu(benchmark::State& state) { PeakMemory(state, game::kMainMenuScene); }
BENCHMARK(BM_PeakMemoryMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// In-process rows ---------------------------------------------------------------------------

engine::EngineOptions Options() {
  engine::EngineOptions o;
  o.echoLog = false;
  o.assetDir = ZORVANTA_ASSET_DIR;
  o.folders = {(kRoot / "data").string(), (kRoot / "cache").string(), (kRoot / "config").string()};
  return o;
}

/// A game at 1920x1080 with every device step, as the program runs it:
/// headless (the software renderer) or in a window.
struct Game {
  engine::Engine engine{Options()};
  bool ready = false;
  std::string problem;
  std::vector<engine::Ref<engine::GameObject>> parts;
  explicit Game(bool window = false) {
    engine::Sprite::ClearCache();
    engine::PlatformOptions platform;
    platform.headless = !window;
    engine::RenderOptions render;
    render.headless = !window;
    ready = engine::Platform::Install(engine, platform, problem) && engine::RenderSystem::Install(engine, render);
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
  if (!ContentFound(state)) return;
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

/// The part pictures of the build scene's catalogues.
std::vector<std::shared_ptr<engine::Sprite>> PartPictures() {
  std::vector<std::shared_ptr<engine::Sprite>> pictures;
  for (const char* catalogue : {"Walls", "Roof", "Door", "Window", "Garden"})
    if (const auto data = game::CategoryObjectData::Load(catalogue))
      for (const auto& entry : data->categoryType)
        if (entry.objectSprite) pictures.push_back(entry.objectSprite);
  return pictures;
}

/// `n` parts of the build scene's pictures spread over the building area.
bool AddParts(benchmark::State& state, int n, std::vector<engine::Ref<engine::GameObject>>& made) {
  const auto pictures = PartPictures();
  if (pictures.empty()) {
    state.SkipWithError("the build scene's catalogues name no part pictures");
    return false;
  }
  for (int i = 0; i < n; ++i) {
    auto* o = engine::GameObject::Create("Part " + std::to_string(i));
    o->localPosition = {static_cast<float>(i % 25) * 0.5f - 6.f, static_cast<float>(i / 25 % 10) * 0.4f - 3.f, -1.f};
    o->localScale = {0.5f, 0.5f, 1};
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = pictures[static_cast<size_t>(i) % pictures.size()];
    r->sortingOrder = i % 7;
    made.emplace_back(o);
  }
  return true;
}

/// Opens the build panel and, once it has slid in, the garden panel: the taps a
/// child makes to put flowers in front of the house.
void OpenBuildAndGardenPanels(Game& g) {
  auto* hub = engine::World::Current().FindObjectOfType<game::EventManager>();
  if (!hub || !hub->buildToggle || !hub->gardenCategory) return;
  hub->buildToggle->SetIsOn(true);
  g.Frames(60);
  hub->gardenCategory->SetIsOn(true);
}

/// The build scene set up for a frame: empty, with the build and garden panels
/// open, or with parts; drawn until panels have slid in and pictures are at size.
bool SetUpBuildScene(benchmark::State& state, Game& g, bool panels, int parts) {
  if (!g.ready) {
    const std::string why = "no drawing device could be made" + (g.problem.empty() ? "" : ": " + g.problem);
    state.SkipWithError(why.c_str());
    return false;
  }
  g.engine.GetWorld().LoadSceneNow(game::kBuildScene);
  g.Frames(30);
  if (panels) OpenBuildAndGardenPanels(g);
  if (parts && !AddParts(state, parts, g.parts)) return false;
  g.Frames(90);
  return true;
}

/// Every part nudged sideways and back, a few pixels each frame, so that nothing
/// of the last frame can be kept: the cost of a frame while everything moves.
class Moving {
 public:
  explicit Moving(Game& g) : game_(g) {}
  void Step() {
    const float dx = frame_++ % 2 ? -0.03f : 0.03f;
    for (auto& part : game_.parts)
      if (part) part->localPosition.x += dx;
  }

 private:
  Game& game_;
  int frame_ = 0;
};

/// One drawn frame of the build scene, headless (software, 1920x1080).
void BuildSceneFrame(benchmark::State& state, bool panels, int parts, bool moving = false) {
  if (!ContentFound(state)) return;
  Game g;
  if (!SetUpBuildScene(state, g, panels, parts)) return;
  Moving motion(g);
  for (auto _ : state) {
    if (moving) motion.Step();
    g.engine.Step();
  }
}
/// A child pinching the build scene with 1,000 parts standing: the zoom slider swept
/// from one end to the other and back over 40 frames (two thirds of a second), again
/// and again. Every part is drawn at a new size each frame; the longest frame is the
/// hitch a child sees.
void BM_BuildSceneFrame1000PartsZooming(benchmark::State& state) {
  if (!ContentFound(state)) return;
  Game g;
  if (!SetUpBuildScene(state, g, false, 1000)) return;
  auto* controller = engine::World::Current().FindObjectOfType<game::Subscriber>();
  engine::ui::Slider* zoom = controller ? controller->zoomSlider.Get() : nullptr;
  if (!zoom) {
    state.SkipWithError("the build scene has no zoom slider");
    return;
  }
  int frame = 0;
  double longest = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(frame % 40) / 20.f;
    zoom->SetNormalizedValue(t <= 1 ? t : 2 - t);
    ++frame;
    const auto started = std::chrono::steady_clock::now();
    g.engine.Step();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  state.counters["longestMs"] = longest;
}
BENCHMARK(BM_BuildSceneFrame1000PartsZooming)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_BuildSceneFrameEmpty(benchmark::State& state) { BuildSceneFrame(state, false, 0); }
void BM_BuildSceneFramePanelsOpen(benchmark::State& state) { BuildSceneFrame(state, true, 0); }
void BM_BuildSceneFrame1000Parts(benchmark::State& state) { BuildSceneFrame(state, false, 1000); }
void BM_BuildSceneFrame1000PartsMoving(benchmark::State& state) { BuildSceneFrame(state, false, 1000, true); }
BENCHMARK(BM_BuildSceneFrameEmpty)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildSceneFramePanelsOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildSceneFrame1000Parts)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildSceneFrame1000PartsMoving)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// The device clearing and presenting frames of a colour that changes every
/// frame, so that each is really cleared (a frame like the last is not drawn again).
void ClearAndPresent(benchmark::State& state, engine::RenderDevice& device) {
  int frame = 0;
  for (auto _ : state) {
    engine::Color c = engine::RenderSystem::clearColor;
    c.b = frame++ % 2 ? 0.9f : 0.95f;
    device.Clear(c);
    device.Present();
  }
}

/// The floors under a software frame, in the same run: the device clearing and
/// presenting a 1920x1080 frame, and a bare copy of that many pixels.
void BM_SoftwareFrameFloorClearPresent(benchmark::State& state) {
  Game g;
  engine::RenderDevice* device = engine::RenderDevice::Current();
  if (!g.ready || !device) {
    state.SkipWithError("no drawing device could be made");
    return;
  }
  ClearAndPresent(state, *device);
}
BENCHMARK(BM_SoftwareFrameFloorClearPresent)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_SoftwareFrameFloorCopy(benchmark::State& state) {
  std::vector<uint32_t> from(1920 * 1080, 0x9ed9faffu), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SoftwareFrameFloorCopy)->Unit(benchmark::kMillisecond)->MinTime(0.5);

/// A private X display (Xvfb) for the window rows, made once and ended with the bench.
class VirtualDisplay {
 public:
  static VirtualDisplay& Get() {
    static VirtualDisplay display;
    return display;
  }
  const std::string& Problem() const { return problem_; }

 private:
  VirtualDisplay() {
    const char* xvfb = "/usr/bin/Xvfb";
    if (access(xvfb, X_OK) != 0) {
      problem_ = "Xvfb is not installed (apt-get install xvfb); the GL window rows are skipped";
      return;
    }
    // A free display number: no lock file for it.
    int number = 77;
    while (number < 200 && fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) ++number;
    const std::string name = ":" + std::to_string(number);
    child_ = fork();
    if (child_ == 0) {
      // It ends with the bench, however the bench ends.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (!freopen("/dev/null", "w", stderr)) _exit(126);
      // Larger than the window, so the window is not shrunk to fit the desk.
      execl(xvfb, xvfb, name.c_str(), "-screen", "0", "2100x1200x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) usleep(50000);
    if (!fs::exists(socket)) {
      problem_ = "Xvfb did not start; the GL window rows are skipped";
      return;
    }
    setenv("DISPLAY", name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
  }
  ~VirtualDisplay() {
    if (child_ > 0) {
      kill(child_, SIGTERM);
      waitpid(child_, nullptr, 0);
    }
  }
  pid_t child_ = -1;
  std::string problem_;
};

/// One frame of the build scene in a 1920x1080 window drawn by SDL's GL
/// renderer on the virtual display (Mesa's llvmpipe here), paced by nothing:
/// the time is the drawing and presenting itself. Beside it, a bare clear and
/// present of the same window in the same run, and the same frames with every
/// picture a texture of its own (no atlas pages). The processor time is the whole
/// process's: llvmpipe draws on threads of its own, so on a busy machine the wall
/// time follows how many of them get a core; "calls" counts the device's calls
/// to SDL_RenderGeometry in a frame.
void WindowFrame(benchmark::State& state, bool floor, int parts, bool moving = false, bool atlases = true) {
  if (!ContentFound(state)) return;
  if (const std::string& problem = VirtualDisplay::Get().Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  const int rate = engine::Application::targetFrameRate;
  engine::Application::targetFrameRate = 0;
  {
    Game g(true);
    if (auto* sdl = dynamic_cast<engine::SdlRenderDevice*>(engine::RenderDevice::Current())) sdl->UseAtlases(atlases);
    if (floor) {
      engine::RenderDevice* device = engine::RenderDevice::Current();
      if (!g.ready || !device) {
        state.SkipWithError("no window could be opened");
      } else {
        ClearAndPresent(state, *device);
      }
    } else if (SetUpBuildScene(state, g, false, parts)) {
      Moving motion(g);
      for (auto _ : state) {
        if (moving) motion.Step();
        g.engine.Step();
      }
      state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
      if (auto* sdl = dynamic_cast<engine::SdlRenderDevice*>(engine::RenderDevice::Current())) {
        state.counters["calls"] = sdl->DrawCallsLastFrame();
        state.counters["pages"] = static_cast<double>(sdl->AtlasPages());
      }
    }
  }
  engine::Application::targetFrameRate = rate;
}
void BM_WindowFrameFloorClearPresent(benchmark::State& state) { WindowFrame(state, true, 0); }
void BM_WindowFrameEmpty(benchmark::State& state) { WindowFrame(state, false, 0); }
void BM_WindowFrame1000Parts(benchmark::State& state) { WindowFrame(state, false, 1000); }
void BM_WindowFrame1000PartsMoving(benchmark::State& state) { WindowFrame(state, false, 1000, true); }
void BM_WindowFrame1000PartsMovingOwnTextures(benchmark::State& state) {
  WindowFrame(state, false, 1000, true, false);
}
BENCHMARK(BM_WindowFrameFloorClearPresent)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(1.0);
BENCHMARK(BM_WindowFrameEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(1.0);
BENCHMARK(BM_WindowFrame1000Parts)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);
BENCHMARK(BM_WindowFrame1000PartsMoving)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);
BENCHMARK(BM_WindowFrame1000PartsMovingOwnTextures)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);

/// Parts put in front of the house through the spawner, as presses of the garden
/// and window buttons (a garden part is a prop; a window brings its selection marker).
void BM_SpawnThroughSpawner(benchmark::State& state) {
  if (!ContentFound(state)) return;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto made = std::make_unique<Game>();
    Game& g = *made;
    if (!SetUpBuildScene(state, g, true, 0)) return;
    std::vector<game::Garden*> gardens = engine::World::Current().FindObjectsOfType<game::Garden>();
    if (auto* hub = engine::World::Current().FindObjectOfType<game::EventManager>(); hub && hub->windowCategory)
      hub->windowCategory->SetIsOn(true);
    g.Frames(2);
    std::vector<game::Window*> windows = engine::World::Current().FindObjectsOfType<game::Window>();
    if (gardens.empty() || windows.empty()) {
      state.SkipWithError("the garden and window panels have no picture buttons");
      return;
    }
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) {
      if (i % 2 == 0)
        gardens[static_cast<size_t>(i / 2) % gardens.size()]->SetGarden();
      else
        windows[static_cast<size_t>(i / 2) % windows.size()]->SetWindow();
    }
    state.PauseTiming();
    state.counters["parts"] = static_cast<double>(engine::World::Current().FindGameObjectsWithTag("Garden").size() +
                                                  engine::World::Current().FindGameObjectsWithTag("Window").size());
    made.reset();
    state.ResumeTiming();
  }
  state.counters["usPerPart"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpawnThroughSpawner)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

/// A saved building of the build scene's pictures.
game::JsonableListWrapper<game::GODetails> Building(int n) {
  std::vector<std::string> names;
  for (const auto& picture : PartPictures()) names.push_back(picture->name);
  if (names.empty()) names.push_back("Missing");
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
  if (!ContentFound(state)) return;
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

/// Start-up to the first build frame with a house of `n` parts left there as the
/// draft, which comes back as the screen opens; beside it the same start with no draft.
void BM_ColdStartWithDraft(benchmark::State& state) {
  if (!ContentFound(state)) return;
  const fs::path draft = DraftFile();
  const std::string text = game::ToJson(Building(static_cast<int>(state.range(0))));
  double withDraft = 0, without = 0;
  for (auto _ : state) {
    fs::remove(draft);
    without += RunProgram(GameArgs(game::kBuildScene, 1)).ms;
    fs::create_directories(draft.parent_path());
    std::ofstream(draft) << text;
    const Run g = RunProgram(GameArgs(game::kBuildScene, 1));
    state.SetIterationTime(g.ms / 1000.0);
    withDraft += g.ms;
  }
  fs::remove(draft);
  const double runs = static_cast<double>(state.iterations());
  state.counters["withoutDraftMs"] = without / runs;
  state.counters["draftMs"] = (withDraft - without) / runs;
}
BENCHMARK(BM_ColdStartWithDraft)->Arg(1000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

/// Bringing back a saved building of `n` parts on the viewing screen, the waits
/// between folders left out; per part beside a bare parse of the same file,
/// timed in the same run.
void BM_LoadSavedBuilding(benchmark::State& state) {
  if (!ContentFound(state)) return;
  Game g;
  g.engine.GetWorld().LoadSceneNow(game::kViewingScene);
  g.Frames(3);
  const int n = static_cast<int>(state.range(0));
  const std::string slot = "BenchSlot";
  const std::string text = game::ToJson(Building(n));
  fs::create_directories(fs::path(game::SaveBuilding::SlotPath(slot)).parent_path());
  std::ofstream(game::SaveBuilding::SlotPath(slot)) << text;
  auto* loader = engine::World::Current().FindObjectOfType<game::LoadBuilding>();
  if (!loader) {
    state.SkipWithError("the viewing screen has no loader");
    return;
  }
  const auto load = [&] {
    loader->LoadSlot(slot);  // reads and checks the file; the spawn run waits before its first folder
    for (const auto& folder : loader->listOfThings) loader->LoadObjects(folder._location, folder._isSprite);
  };
  const auto clear = [&] {
    g.Frames(1);
    state.counters["parts"] = static_cast<double>(loader->parent->ChildCount());
    for (const auto& child : loader->parent->Children()) engine::GameObject::Destroy(child.get());
    loader->Owner()->SetActive(false);  // ends the waiting spawn run
    loader->Owner()->SetActive(true);
    g.Frames(1);
  };
  // The first load of a run also reads the parts' pictures and templates from disk:
  // it is timed on its own, so that every row measures the same load.
  const auto first = Clock::now();
  load();
  state.counters["firstLoadMs"] = Milliseconds(first);
  clear();
  double parseMs = 0;
  for (auto _ : state) {
    load();
    state.PauseTiming();
    const auto parse = Clock::now();
    benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
    parseMs += Milliseconds(parse);
    clear();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(n) * static_cast<double>(state.iterations());
  state.counters["usPerPart"] = benchmark::Counter(runs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["parseUsPerPart"] = parseMs * 1000.0 / runs;
}
// Each size loads for half a second at least: ten loads of a small house were too few
// to tell its cost from the noise around it.
BENCHMARK(BM_LoadSavedBuilding)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

/// Writing a saved building of 1,000 parts, and beside it a bare parse of the same text.
void BM_SaveBuilding(benchmark::State& state) {
  if (!ContentFound(state)) return;
  engine::Engine engine(Options());
  const auto building = Building(1000);
  for (auto _ : state) benchmark::DoNotOptimize(game::ToJson(building));
}
BENCHMARK(BM_SaveBuilding)->Unit(benchmark::kMillisecond);

void BM_BareJsonParseOfASave(benchmark::State& state) {
  if (!ContentFound(state)) return;
  engine::Engine engine(Options());
  const std::string text = game::ToJson(Building(1000));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
}
BENCHMARK(BM_BareJsonParseOfASave)->Unit(benchmark::kMillisecond);

}  // namespace
