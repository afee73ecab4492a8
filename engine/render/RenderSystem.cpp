#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/AppInfo.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureWorkers.h"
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
  bool held = false;
  uint64_t sceneSerial = 0;
  // Installing again (a test, a new engine) leaves the old hooks in place; only
  // those of the latest install act.
  int generation = 0;
};

// Constructed on first use, so a pass can be added before Install has run.
RenderState& State() {
  static RenderState state;
  return state;
}

void DrawFrame(RenderDevice& device) {
  device.Clear(RenderSystem::clearColor);
  CameraView view;
  if (Camera* camera = Camera::Main()) view = camera->View();
  view.screenWidth = device.Width();
  view.screenHeight = device.Height();
  Renderer::DrawWorld(device, view);
  // A pass may add another pass; copy the list before walking it.
  std::vector<OverlayPass> passes = State().overlays;
  std::stable_sort(passes.begin(), passes.end(), [](const OverlayPass& a, const OverlayPass& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  for (auto& pass : passes) {
    device.SetClip(std::nullopt);
    pass.draw(device);
  }
  device.SetClip(std::nullopt);
}

}  // namespace

bool RenderSystem::Install(Engine& engine, const RenderOptions& options) {
  RenderState& s = State();
  s.device.reset();
  s.drawOnlyWhenAsked = options.drawOnlyWhenAsked;
  s.frameRequested = false;
  s.frameDrawn = false;
  s.held = false;
  s.sceneSerial = 0;
  const int generation = ++s.generation;
  if (options.headless) {
    s.device = SdlRenderDevice::CreateHeadless(options.width, options.height);
  } else {
    const std::string title = options.windowTitle.empty() ? AppInfo::Current().title : options.windowTitle;
    s.device = SdlRenderDevice::CreateWindow(title, options.width, options.height);
    if (s.device && !options.windowIcon.Empty()) s.device->SetIcon(options.windowIcon);
  }
  if (!s.device) return false;
  Screen::width = s.device->Width();
  Screen::height = s.device->Height();
  Screen::dpi = !options.headless ? s.device->DisplayDpi() : options.dpi > 0 ? options.dpi : 160.f;

  engine.AddHook(Engine::Phase::Render, [generation] {
    RenderState& st = State();
    if (st.generation != generation) return;
    st.frameDrawn = st.device && !st.held && (!st.drawOnlyWhenAsked || st.frameRequested);
    st.frameRequested = false;
    if (!st.frameDrawn) return;
    SdlRenderDevice& device = *st.device;
    // A frame that meets pictures not decoded yet is drawn once to find them; they
    // are decoded side by side on the picture workers and the frame is drawn again,
    // so it waits for the slowest picture rather than for all of them in turn. With
    // no worker (one processor) pictures are decoded where they are met, as ever.
    if (PictureWorkers::Count() > 0) Sprite::BeginDecodingAside();
    DrawFrame(device);
    if (Sprite::FinishDecodingAside(device)) {
      device.DiscardDrawn();
      DrawFrame(device);
    }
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
    st.overlays.clear();
    st.device.reset();
  });
  return true;
}

void RenderSystem::RequestFrame() { State().frameRequested = true; }

bool RenderSystem::FrameDrawn() { return State().frameDrawn; }

void RenderSystem::HoldFrames(bool held) { State().held = held; }

void RenderSystem::AddOverlayPass(int order, std::function<void(RenderDevice&)> draw) {
  RenderState& s = State();
  s.overlays.push_back({order, s.overlaySequence++, std::move(draw)});
}

}  // namespace engine
