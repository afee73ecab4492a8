#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/core/AppInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/FingerMap.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"

namespace engine {
namespace {

struct PlatformState {
  Engine* engine = nullptr;
  bool window = false;
  bool videoStarted = false;
  FingerMap fingers;
  // Each reason for being away is followed on its own: a window restored while
  // still unfocused stays held.
  bool minimised = false;
  bool hidden = false;
  bool unfocused = false;
  bool away = false;
  bool fullscreenWanted = false;
  bool fullscreenApplied = false;
  uint64_t lastFrameTicks = 0;
  // Installing again (a test, a new engine) leaves the old hooks in place; only
  // those of the latest install act.
  int generation = 0;
};

PlatformState& State() {
  static PlatformState state;
  return state;
}

SdlRenderDevice* WindowDevice() {
  auto* device = dynamic_cast<SdlRenderDevice*>(RenderDevice::Current());
  return device && device->IsWindow() ? device : nullptr;
}

const char* AwayReason(const PlatformState& s) {
  return s.minimised ? "minimised" : s.hidden ? "hidden" : "not in front";
}

void FollowAway() {
  PlatformState& s = State();
  const bool away = s.minimised || s.hidden || s.unfocused;
  if (away == s.away) return;
  s.away = away;
  AudioSystem::SetPaused(away);
  RenderSystem::HoldFrames(away);
  if (away) {
    // Away, the program may be ended without another word: the game keeps its work now.
    if (s.engine) s.engine->NoticeLeaving(Engine::Leaving::Background);
    // A held game must not keep the screen awake.
    SDL_EnableScreenSaver();
    Log::Info(std::string("The window is ") + AwayReason(s) + ": the game waits, its sound paused.");
  } else {
    SDL_DisableScreenSaver();
    s.lastFrameTicks = 0;
    Log::Info("The window is back: the game goes on.");
  }
}

void ApplyFullscreen() {
  PlatformState& s = State();
  SdlRenderDevice* device = WindowDevice();
  if (!device) return;
  if (SDL_SetWindowFullscreen(device->Window(), s.fullscreenWanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("The window cannot change to ") + (s.fullscreenWanted ? "full screen" : "a window") + ": " +
               SDL_GetError());
    s.fullscreenWanted = (SDL_GetWindowFlags(device->Window()) & SDL_WINDOW_FULLSCREEN) != 0;
  }
  s.fullscreenApplied = true;
}

void FollowResize(SdlRenderDevice& device) {
  Screen::width = device.Width();
  Screen::height = device.Height();
  Screen::dpi = device.DisplayDpi();
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
  PlatformState& s = State();
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      if (SdlRenderDevice* device = WindowDevice()) FollowResize(*device);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      s.minimised = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      s.minimised = false;
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      s.hidden = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      s.hidden = false;
      break;
#ifndef __EMSCRIPTEN__
    // A page loses focus to its own address bar; only a hidden tab is away there.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      s.unfocused = true;
      break;
#endif
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      s.unfocused = false;
      break;
    default:
      break;
  }
}

void HandleKey(const SDL_KeyboardEvent& e) {
  if (e.repeat) return;
  const SDL_Keycode key = e.keysym.sym;
  const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT) != 0;
  if (key == SDLK_F11 || altEnter)
    Platform::SetFullscreen(!Platform::Fullscreen());
  else if (key == SDLK_ESCAPE && Platform::Fullscreen())
    Platform::SetFullscreen(false);
}

void HandleEvent(const SDL_Event& e) {
  PlatformState& s = State();
  SdlRenderDevice* device = WindowDevice();
  const float sx = device ? device->PointScaleX() : 1.f, sy = device ? device->PointScaleY() : 1.f;
  switch (e.type) {
    case SDL_QUIT:  // the window closed, or the program was told to end
      if (s.engine) s.engine->RequestQuit();
      break;
    // The device sends the program away, or ends it: there may be no next frame.
    case SDL_APP_WILLENTERBACKGROUND:
      if (s.engine) s.engine->NoticeLeaving(Engine::Leaving::Background);
      break;
    case SDL_APP_TERMINATING:
      if (s.engine) {
        s.engine->RequestQuit();
        s.engine->NoticeLeaving(Engine::Leaving::Quitting);
      }
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e.window);
      break;
    case SDL_KEYDOWN:
      HandleKey(e.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events too; their mouse copies would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      Input::FeedMouse(e.type == SDL_MOUSEBUTTONDOWN, {e.button.x * sx, e.button.y * sy});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::FeedMouseMove({e.motion.x * sx, e.motion.y * sy});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vector2 at{e.tfinger.x * static_cast<float>(Screen::width),
                       e.tfinger.y * static_cast<float>(Screen::height)};
      const int id = e.type == SDL_FINGERDOWN ? s.fingers.Down(e.tfinger.fingerId) : s.fingers.Find(e.tfinger.fingerId);
      if (id < 0) break;
      const auto event = e.type == SDL_FINGERDOWN ? Input::FingerEvent::Down
                         : e.type == SDL_FINGERUP ? Input::FingerEvent::Up
                                                  : Input::FingerEvent::Move;
      Input::FeedFinger(id, event, at);
      if (e.type == SDL_FINGERUP) s.fingers.Up(e.tfinger.fingerId);
      break;
    }
    default:
      break;
  }
}

/// Handles every event that came, then follows where the window ended up: a
/// window manager that hides and shows a new window in one go holds nothing.
void PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  FollowAway();
}

/// Vsync may be missing or faster than wanted: each frame starts no sooner than
/// one frame length after the last.
void PaceFrame() {
  PlatformState& s = State();
  const int rate = Application::targetFrameRate;
  if (rate <= 0) return;
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t frameTicks = frequency / static_cast<uint64_t>(rate);
  const uint64_t now = SDL_GetPerformanceCounter();
  if (s.lastFrameTicks != 0 && now - s.lastFrameTicks < frameTicks) {
    const uint64_t waitMs = (frameTicks - (now - s.lastFrameTicks)) * 1000 / frequency;
    if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
  }
  s.lastFrameTicks = SDL_GetPerformanceCounter();
}

std::string NoDisplayProblem(const std::string& detail) {
  auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(name) + (value && *value ? "=" + std::string(value) : " unset");
  };
  return "no display can be reached (" + variable("DISPLAY") + ", " + variable("WAYLAND_DISPLAY") +
         (detail.empty() ? "" : "; " + detail) + "): start it from a desktop session, or run it with --headless";
}

bool StartVideo(std::string& problem) {
  // The system names the game (screen saver, sound mixer) after this.
  SDL_SetHint(SDL_HINT_APP_NAME, AppInfo::Current().title.c_str());
  // The mouse stays a mouse (it is made the first finger by us, once).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    problem = NoDisplayProblem(SDL_GetError());
    return false;
  }
  // Without a display SDL would go on to a driver that draws into memory: a
  // game nobody sees, running until killed.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && Platform::IsInvisibleVideoDriver(driver) && !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    problem = NoDisplayProblem("");
    return false;
  }
  return true;
}

}  // namespace

bool Platform::IsInvisibleVideoDriver(const std::string& name) {
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

bool Platform::Install(Engine& engine, const PlatformOptions& options, std::string& problem) {
  PlatformState& s = State();
  if (s.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  const int generation = s.generation + 1;
  s = PlatformState{};
  s.generation = generation;
  s.engine = &engine;
  s.window = !options.headless;
  s.fullscreenWanted = options.fullscreen.value_or(Prefs::GetInt(kFullscreenKey, 0) != 0);
  if (options.fullscreen) Prefs::SetInt(kFullscreenKey, *options.fullscreen ? 1 : 0);
  if (s.window) {
    if (!StartVideo(problem)) return false;
    s.videoStarted = true;
  }

  engine.AddHook(Engine::Phase::BeginFrame, [generation] {
    PlatformState& st = State();
    if (st.generation != generation || !st.window) return;
    if (!st.fullscreenApplied && WindowDevice()) ApplyFullscreen();
    PaceFrame();
    PumpEvents();
  });
  Input::Install(engine);
  engine.AddHook(Engine::Phase::Shutdown, [generation] {
    PlatformState& st = State();
    if (st.generation != generation) return;
    st.fingers.Clear();
    st.engine = nullptr;
    if (st.away) {
      AudioSystem::SetPaused(false);
      RenderSystem::HoldFrames(false);
    }
    st.away = false;
    if (st.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    st.videoStarted = false;
  });
  return true;
}

bool Platform::Away() { return State().away; }

void Platform::WaitForEvents(int timeoutMs) {
  if (!State().window) return;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeoutMs)) {
    HandleEvent(e);
    PumpEvents();
  }
}

bool Platform::Fullscreen() { return State().fullscreenWanted; }

void Platform::SetFullscreen(bool on) {
  PlatformState& s = State();
  s.fullscreenWanted = on;
  if (WindowDevice()) ApplyFullscreen();
  Prefs::SetInt(kFullscreenKey, s.fullscreenWanted ? 1 : 0);
}

}  // namespace engine
