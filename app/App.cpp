#include "app/App.h"

#include <charconv>
#include <csignal>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/Assets.h"
#include "app/Browser.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/Numbers.h"
#include "engine/render/Image.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "game/scenes/Scenes.h"

namespace app {
namespace {

#ifndef __EMSCRIPTEN__
// Set by the stop signals; read once a frame by the main loop. Nothing else may
// happen in a signal handler.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) { stopSignal = signal; }

/// A stop signal that came asks the game to end.
void FollowStopSignal(engine::Engine& engine) {
  const int signal = stopSignal;
  if (signal == 0 || engine.QuitRequested()) return;
  const char* name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
  engine::Log::Info(std::string("Asked to stop (") + name + "): the game ends at the end of this frame.");
  engine.RequestQuit();
}

/// SIGTERM (logging out, a shutdown, kill), SIGINT (Ctrl+C) and SIGHUP (the
/// terminal closed) end the game the way closing its window does: the house is
/// kept first. Installed after the devices, so these handlers are the ones that act.
void StopOnSignals(engine::Engine& engine) {
  struct sigaction action{};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  engine.AddHook(engine::Engine::Phase::BeginFrame, [&engine] { FollowStopSignal(engine); });
}
#endif

/// A --pref value: an integer, a number with a point, or text.
void WritePreference(const std::string& key, const std::string& value) {
  // The integer counts only when it uses up the whole text: "12" is stored as an int, while "1.5"
  // stops at the point and goes on to ParseFloat. A number too large for an int, such as
  // 3000000000, fails with an error code and goes the same way.
  int i = 0;
  if (auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), i);
      ec == std::errc() && p == value.data() + value.size()) {
    engine::Prefs::SetInt(key, i);
    return;
  }
  if (const auto f = engine::ParseFloat(value)) {
    engine::Prefs::SetFloat(key, *f);
    return;
  }
  engine::Prefs::SetString(key, value);
}

}  // namespace

int Main(int argc, char** argv) {
  std::string error;
  auto parsed = ParseOptions(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "zorvanta: %s\n", error.c_str());
    return 2;
  }
  Options& o = *parsed;
  if (o.showHelp || o.showVersion) {
    const std::string text = o.showHelp ? HelpText() : std::string("zorvanta ") + ZORVANTA_VERSION + "\n";
    // A full disk or a closed pipe must not pass for a printed text.
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "zorvanta: the %s cannot be written: %s\n", o.showHelp ? "help" : "version",
                   std::strerror(errno));
      return 1;
    }
    return 0;
  }

  // Content first: without it there is nothing to show, so say where we looked
  // before any window opens.
  std::string chosenAssets = o.assetDir;
  if (const char* env = std::getenv(kAssetsVariable); chosenAssets.empty() && env && *env) chosenAssets = env;
  std::vector<AssetCandidate> tried;
  const auto assets = FindAssets(chosenAssets, ProgramFolder(argc > 0 ? argv[0] : nullptr), tried);
  if (!assets) {
    std::fputs(MissingAssetsMessage(tried).c_str(), stderr);
    return 1;
  }

  game::RegisterScenes();
  game::ExpectPreferenceKinds();
  const std::string first = o.scene.empty() ? game::FirstSceneName() : o.scene;
  if (!engine::World::HasScene(first)) {
    std::fprintf(stderr, "zorvanta: there is no scene \"%s\" (see --help)\n", first.c_str());
    return 2;
  }

  std::vector<ScriptCommand> commands;
  if (!o.script.empty()) {
    o.headless = true;  // a play-through is always repeatable
    std::string why;
    auto text = engine::FileAccess::ReadAllText(o.script, kMaxScriptBytes, &why);
    if (!text) {
      std::fprintf(stderr, "zorvanta: the script %s\n", why.c_str());
      return 2;
    }
    ScriptError scriptError{};
    auto script = ParseScript(*text, scriptError);
    if (!script) {
      std::fprintf(stderr, "script line %d: %s\n", scriptError.line, scriptError.reason.c_str());
      return 2;
    }
    commands = std::move(*script);
  }

  engine::EngineOptions eo;
  eo.app = {"zorvanta", "Zorvanta", ZORVANTA_VERSION};
  eo.assetDir = *assets;
  eo.headless = o.headless;
  eo.folders = {o.dataDir, o.cacheDir, o.configDir};
  std::string problem;
  const auto located = engine::AppFolders::Locate(eo.folders, problem);
  if (!located) {
    std::fprintf(stderr, "zorvanta: %s\n", problem.c_str());
    return 2;
  }
  // A second copy would write over the first one's saves (and take its writes in
  // progress for interrupted ones): it does not start.
  if (!engine::AppFolders::Claim(*located, problem)) {
    std::fprintf(stderr, "zorvanta: %s\n", problem.c_str());
    return kAnotherCopyRunning;
  }
  eo.seed = o.seed;
  if (!o.clock.empty()) eo.clockStart = engine::LocalDateTime::Parse(o.clock);
  eo.logFile = o.logFile;
  // On the heap: in the browser the engine outlives this function.
  auto owner = std::make_unique<engine::Engine>(eo);
  engine::Engine& engine = *owner;

  engine::RenderOptions ro;
  ro.headless = o.headless;
  ro.width = o.width;
  ro.height = o.height;
  ro.dpi = o.dpi;
  ro.drawOnlyWhenAsked = o.headless && !o.drawEveryFrame;
  if (!o.headless) {
    if (auto icon = engine::Image::LoadPng(engine::Resources::Root() + "/UI/AppIcon.png")) ro.windowIcon = *icon;
  }
  engine::PlatformOptions po;
  po.headless = o.headless;
  po.fullscreen = o.fullscreen;
  if (std::string problem; !engine::Platform::Install(engine, po, problem)) {
    std::fprintf(stderr, "zorvanta: %s\n", problem.c_str());
    return 1;
  }
  if (!engine::RenderSystem::Install(engine, ro)) {
    std::fprintf(stderr, "zorvanta: no screen could be opened\n");
    return 1;
  }
  engine::AudioSystem::Install(engine, o.headless);
  engine::Services::Install(engine, {.headless = o.headless, .offline = o.offline, .adStandIn = o.adStandIn});
  engine::TweenSystem::Install(engine);
  InstallScreenshotHook(engine);
#ifndef __EMSCRIPTEN__
  StopOnSignals(engine);
#endif

  for (auto& [key, value] : o.prefs) WritePreference(key, value);
  engine::Prefs::Save();

  engine.GetWorld().LoadSceneNow(first);

  int status = 0;
  if (!commands.empty()) {
    ScriptRunner runner;
    status = runner.Run(engine, commands);
  } else if (o.headless) {
    const int frames = o.frames >= 0 ? o.frames : 600;
    for (int f = 0; f < frames && !engine.QuitRequested(); ++f) engine.Step();
  } else {
    engine::Time::deltaTime = 1.f / 60.f;
#ifdef __EMSCRIPTEN__
    RunInBrowser(std::move(owner));
    return 0;
#else
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!engine.QuitRequested() && (o.frames < 0 || engine::Time::frameCount < o.frames)) {
      // Minimised, hidden or behind another window: wait for the desktop, drawing nothing.
      if (engine::Platform::Away()) {
        engine::Platform::WaitForEvents(250);
        FollowStopSignal(engine);
        last = Clock::now();
        continue;
      }
      const auto now = Clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      // A long stall (a dragged window, a debugger) must not jump the game ahead.
      if (dt > 0.1f) dt = 0.1f;
      engine.Step(dt);
    }
#endif
  }
  if (!o.screenshot.empty()) {
    RequestScreenshot(o.screenshot);  // asks for the frame to be drawn
    engine.Step();
  }
  // However the run ended (its frames, its script, a quit), the game keeps its work.
  engine.NoticeLeaving(engine::Engine::Leaving::Quitting);
  return status;
}

}  // namespace app
