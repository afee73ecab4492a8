/*
 * Connects the engine's frame phases to one drawing device, kept in a single static state with the
 * overlay passes, frame flags and finger ids. Install makes the device and adds four hooks:
 * BeginFrame feeds window events to Input, Render draws the world and then the passes, EndFrame
 * presents and releases pictures, and Shutdown drops passes and device. RequestFrame sets a flag
 * that Render reads and clears; Render in turn records whether it drew, which decides whether
 * EndFrame presents. A later Install raises a generation number, which makes earlier per-frame
 * hooks return at once.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/AppInfo.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Sprite.h"

namespace engine {

Color RenderSystem::clearColor{0.62f, 0.85f, 0.98f, 1.f};

namespace {

struct OverlayPass {
  int order;
  size_t sequence;
  std::function<void(RenderDevice&)> draw;
};

struct RenderState {
  std::unique_ptr<SdlRenderDevice> device;
  std::vector<OverlayPass> overlays;
  size_t overlaySequence = 0;
  bool drawOnlyWhenAsked = false;
  bool frameRequested = false;
  bool frameDrawn = false;
  uint64_t sceneSerial = 0;
  // Installing again (a test, a new engine) leaves the old hooks in place; only
  // those of the latest install act.
  int generation = 0;
  // SDL finger ids are large numbers; the game sees small ones, lowest free first.
  std::map<SDL_FingerID, int> fingerIds;
};

// Constructed on first use, so a pass can be added before Install has run.
RenderState& State() {
  static RenderState state;
  return state;
}

constexpr float kFallbackDpi = 160.f;

float DisplayDpi(SDL_Window* window) {
#ifdef __EMSCRIPTEN__
  // A browser reports no density; a CSS pixel is one density-independent pixel.
  (void)window;
  // A pixel ratio of 2 gives 320 dpi.
  return kFallbackDpi * static_cast<float>(emscripten_get_device_pixel_ratio());
#else
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi >= 50.f && ddpi <= 1000.f)
    return ddpi;
  static bool logged = false;
  if (!logged) {
    logged = true;
    Log::Info("The display does not report a usable density; using 160 dpi.");
  }
  return kFallbackDpi;
#endif
}

// Returns -1 for a finger that is not in the map, unless `allocate` is set.
int SmallFingerId(SDL_FingerID id, bool allocate) {
  auto& ids = State().fingerIds;
  if (auto it = ids.find(id); it != ids.end()) return it->second;
  if (!allocate) return -1;
  int small = 0;
  // The map is ordered by SDL id, not by small number, so the scan restarts after each step up.
  // With 0 and 2 in use, 0 is found taken and the second scan finds 1 free.
  for (bool taken = true; taken; ) {
    taken = false;
    for (auto& [k, v] : ids)
      if (v == small) {
        taken = true;
        ++small;
        break;
      }
  }
  ids[id] = small;
  return small;
}

void PumpEvents(Engine& engine, SdlRenderDevice& device) {
  const float sx = device.PointScaleX(), sy = device.PointScaleY();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          // Finger positions further down are scaled by Screen, so later touches in this same loop
          // already use the new size.
          Screen::width = device.Width();
          Screen::height = device.Height();
          Screen::dpi = DisplayDpi(device.Window());
        }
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
        // SDL gives finger positions as fractions of the window, unlike the mouse, so they are
        // multiplied by the screen size.
        const Vector2 at{e.tfinger.x * Screen::width, e.tfinger.y * Screen::height};
        const int id = SmallFingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        // A move or lift whose press was not recorded, for example because Install cleared the map
        // in between, is dropped.
        if (id < 0) break;
        const auto event = e.type == SDL_FINGERDOWN   ? Input::FingerEvent::Down
                           : e.type == SDL_FINGERUP   ? Input::FingerEvent::Up
                                                      : Input::FingerEvent::Move;
        Input::FeedFinger(id, event, at);
        // Lifting frees the number: with fingers 0 and 1 down, lifting 0 makes the next new touch
        // 0 again.
        if (e.type == SDL_FINGERUP) State().fingerIds.erase(e.tfinger.fingerId);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

bool RenderSystem::Install(Engine& engine, const RenderOptions& options) {
  // Overlay passes are left alone here, so those added before Install stay in the list.
  RenderState& s = State();
  s.device.reset();
  s.fingerIds.clear();
  s.drawOnlyWhenAsked = options.drawOnlyWhenAsked;
  s.frameRequested = false;
  s.frameDrawn = false;
  s.sceneSerial = 0;
  const int generation = ++s.generation;
  Input::Reset();
  if (options.headless) {
    s.device = SdlRenderDevice::CreateHeadless(options.width, options.height);
  } else {
    const std::string title = options.windowTitle.empty() ? AppInfo::Current().title : options.windowTitle;
    s.device = SdlRenderDevice::CreateWindow(title, options.width, options.height);
    if (s.device && !options.windowIcon.Empty()) s.device->SetIcon(options.windowIcon);
  }
  // Failure adds no hooks, but the previous device is already gone and the generation already
  // raised.
  if (!s.device) return false;
  Screen::width = s.device->Width();
  Screen::height = s.device->Height();
  Screen::dpi = options.headless ? (options.dpi > 0 ? options.dpi : kFallbackDpi) : DisplayDpi(s.device->Window());

  engine.AddHook(Engine::Phase::BeginFrame, [&engine, generation] {
    RenderState& st = State();
    if (st.generation != generation) return;
    if (st.device && st.device->IsWindow()) PumpEvents(engine, *st.device);
    Input::BeginFrame();
  });
  engine.AddHook(Engine::Phase::Render, [generation] {
    RenderState& st = State();
    if (st.generation != generation) return;
    st.frameDrawn = st.device && (!st.drawOnlyWhenAsked || st.frameRequested);
    // A request covers one frame. It is cleared before drawing starts, so a request made by an
    // overlay pass counts for the next frame.
    st.frameRequested = false;
    if (!st.frameDrawn) return;
    RenderDevice& device = *st.device;
    device.Clear(clearColor);
    CameraView view;
    if (Camera* camera = Camera::Main()) view = camera->View();
    // Set from the device whether or not a main camera was found; without one, the rest of the
    // view keeps its defaults.
    view.screenWidth = device.Width();
    view.screenHeight = device.Height();
    Renderer::DrawWorld(device, view);
    // A pass may add another pass; copy the list before walking it.
    std::vector<OverlayPass> passes = st.overlays;
    std::stable_sort(passes.begin(), passes.end(), [](const OverlayPass& a, const OverlayPass& b) {
      // Equal orders fall back to the order of adding: passes added with orders 5, 0, 5 run
      // second, first, third.
      return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (auto& pass : passes) {
      // Each pass starts unclipped, so a rectangle left set by one pass cannot crop the next.
      device.SetClip(std::nullopt);
      pass.draw(device);
    }
    device.SetClip(std::nullopt);
  });
  engine.AddHook(Engine::Phase::EndFrame, [&engine, generation] {
    RenderState& st = State();
    if (st.generation != generation) return;
    if (st.device && st.frameDrawn) st.device->Present();
    // The device holds what was drawn; decoded pixels are not needed past the frame.
    Sprite::ReleaseDecodedPixels();
    // A new scene lets go of the pictures only the old one used.
    if (const uint64_t serial = engine.GetWorld().SceneSerial(); serial != st.sceneSerial) {
      st.sceneSerial = serial;
      Sprite::TrimCache();
    }
  });
  engine.AddHook(Engine::Phase::Shutdown, [] {
    RenderState& st = State();
    // The callbacks go before the device, so whatever they own is destroyed while the device still
    // exists.
    st.overlays.clear();
    st.fingerIds.clear();
    st.device.reset();
    Input::Reset();
  });
  return true;
}

void RenderSystem::RequestFrame() { State().frameRequested = true; }

bool RenderSystem::FrameDrawn() { return State().frameDrawn; }

void RenderSystem::AddOverlayPass(int order, std::function<void(RenderDevice&)> draw) {
  RenderState& s = State();
  s.overlays.push_back({order, s.overlaySequence++, std::move(draw)});
}

}  // namespace engine
