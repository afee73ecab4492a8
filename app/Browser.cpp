#ifdef __EMSCRIPTEN__
#include "app/Browser.h"

#include <emscripten.h>
#include <emscripten/heap.h>
#include <malloc.h>

#include <cstdio>
#include <string>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/Core.h"
#include "engine/render/Screen.h"
#include "game/scenes/DraftKeeper.h"

namespace app {
namespace {

struct BrowserState {
  std::unique_ptr<engine::Engine> engine;
  double lastMs = 0;
  // Below zero the game runs freely; otherwise only this many more frames are
  // stepped, each 1/60 s, so a test moves in lockstep with the native build.
  int framesGranted = -1;
};

BrowserState& State() {
  static BrowserState state;
  return state;
}

void Frame(void*) {
  BrowserState& s = State();
  const double now = emscripten_get_now();
  float dt = s.lastMs > 0 ? static_cast<float>((now - s.lastMs) / 1000.0) : engine::Engine::kHeadlessFrameTime;
  s.lastMs = now;
  // A tab that was hidden (the browser stops its frames) must not jump the game ahead.
  if (dt > 0.1f) dt = 0.1f;
  if (s.framesGranted == 0) return;
  if (s.framesGranted > 0) {
    --s.framesGranted;
    dt = engine::Engine::kHeadlessFrameTime;
  }
  s.engine->Step(dt);
  if (s.engine->QuitRequested()) {
    emscripten_cancel_main_loop();
    s.engine.reset();
    EM_ASM({ if (Module.zorvantaQuit) Module.zorvantaQuit(); });
  }
}

std::string reply;

}  // namespace

void RunInBrowser(std::unique_ptr<engine::Engine> engine) {
  State().engine = std::move(engine);
  // The page fetches the pictures behind the menu after its first frame; a scene
  // change waits for them, its loading bar following the download.
  engine::World::SetContentGate([](const std::string& scene) {
    return static_cast<float>(EM_ASM_DOUBLE(
        { return Module.zorvantaContentArrived ? Module.zorvantaContentArrived(UTF8ToString($0)) : 1; },
        scene.c_str()));
  });
  // Not simulating an endless loop: main() returns normally and the browser
  // calls Frame from its animation frames.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
  // The page may pause the loop at once (a tab opened in the background).
  EM_ASM({ if (Module.zorvantaStarted) Module.zorvantaStarted(); });
}

}  // namespace app

// Calls for the page and its browser test, which plays the demo path by touch.
extern "C" {

/// Where a script point ("ui:Play Button", "world:-6,3.2") is on the canvas
/// now, in canvas pixels: "x y", or "error: why".
EMSCRIPTEN_KEEPALIVE const char* zorvanta_locate(const char* word) {
  std::string reason = "not a point";
  auto point = app::ParsePoint(word ? word : "");
  std::optional<engine::Vector2> at;
  if (point) at = app::ScriptRunner().Resolve(*point, reason);
  app::reply = at ? std::to_string(at->x) + " " + std::to_string(at->y) : "error: " + reason;
  return app::reply.c_str();
}

/// The frame count, game time, screen, and heap (allocated now; the memory's
/// size, which never shrinks) as a JSON object.
EMSCRIPTEN_KEEPALIVE const char* zorvanta_status() {
  const struct mallinfo m = mallinfo();
  char text[256];
  std::snprintf(text, sizeof text,
                "{\"frame\":%lld,\"time\":%.17g,\"width\":%d,\"height\":%d,\"dpi\":%.1f,"
                "\"heapUsed\":%zu,\"heapSize\":%zu,\"running\":%s,\"granted\":%d}",
                static_cast<long long>(engine::Time::frameCount), engine::Time::time, engine::Screen::width,
                engine::Screen::height, static_cast<double>(engine::Screen::dpi), static_cast<size_t>(m.uordblks),
                emscripten_get_heap_size(), app::State().engine ? "true" : "false",
                app::State().framesGranted);
  app::reply = text;
  return app::reply.c_str();
}

/// Test pacing: `frames` >= 0 steps only that many more frames (1/60 s each)
/// on top of those still granted; below zero lets the game run freely again.
EMSCRIPTEN_KEEPALIVE void zorvanta_advance(int frames) {
  int& granted = app::State().framesGranted;
  granted = frames < 0 ? -1 : (granted < 0 ? 0 : granted) + frames;
}

/// Keeps the house on the build screen as the draft now, if it changed (the page
/// is being left or hidden, and may not come back); 0 when that write failed.
EMSCRIPTEN_KEEPALIVE int zorvanta_keep_draft() {
  if (!app::State().engine || !engine::World::HasCurrent()) return 1;
  return game::WriteDraftNow() ? 1 : 0;
}

/// Writes the scene dump to `path` in the page's file system; 1 when written.
EMSCRIPTEN_KEEPALIVE int zorvanta_dump(const char* path) { return app::WriteDump(path ? path : "") ? 1 : 0; }

}  // extern "C"
#endif
