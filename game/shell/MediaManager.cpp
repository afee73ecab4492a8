#include "game/shell/MediaManager.h"

#include "engine/render/RenderSystem.h"

#include "engine/render/RenderDevice.h"
#include "engine/services/Services.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/SoundManager.h"

ZV_REGISTER_COMPONENT(game::MediaManager)

namespace game {

void MediaManager::Reflect(engine::Reflector& r) {
  r.Field("canvas", canvas);
  r.Field("canvas2", canvas2);
}

std::string MediaManager::ScreenshotPath() { return engine::AppFolders::TemporaryCache() + "/" + kFileName; }

void MediaManager::OnDisable() {
  // Deactivation stops a run half-way: leave the controls usable and the flash off.
  if (!running_) return;
  running_ = false;
  ShowControls();
  if (canvas) {
    canvas->alpha = 0;
    canvas->blocksRaycasts = false;
  }
}

void MediaManager::ShowControls() {
  if (!canvas2) return;
  engine::KillTweensOf(canvas2.Get());
  canvas2->alpha = 1;
}

void MediaManager::TakeScreenshot() {
  if (running_) {
    engine::Log::Info("A photo is being taken; the press is ignored.");
    return;
  }
  StartRoutine(Screenshot());
}

bool MediaManager::CaptureTo(const std::string& path) {
  engine::RenderDevice* device = engine::RenderDevice::Current();
  if (!device) {
    engine::Log::Info("There is no screen to photograph.");
    return false;
  }
  engine::Image picture = device->Capture();
  if (picture.Empty()) {
    engine::Log::Info("The screen could not be captured.");
    return false;
  }
  if (picture.channels == 4) {
    // The photo has no alpha channel: a see-through pixel means nothing in a picture of the screen.
    engine::Image rgb;
    rgb.width = picture.width;
    rgb.height = picture.height;
    rgb.channels = 3;
    rgb.pixels.resize(static_cast<size_t>(rgb.width) * rgb.height * 3);
    for (size_t i = 0, n = static_cast<size_t>(rgb.width) * rgb.height; i < n; ++i)
      for (size_t c = 0; c < 3; ++c) rgb.pixels[i * 3 + c] = picture.pixels[i * 4 + c];
    picture = std::move(rgb);
  }
  const auto png = picture.EncodePng();
  if (!png) {
    engine::Log::Info("The photo could not be turned into a PNG.");
    return false;
  }
  if (!engine::FileAccess::WriteAllBytes(path, *png)) {
    engine::Log::Info("The photo could not be written to " + path + ".");
    return false;
  }
  return true;
}

engine::Routine MediaManager::Screenshot() {
  running_ = true;
  if (canvas2) {
    engine::KillTweensOf(canvas2.Get());
    canvas2->alpha = 0;
  }
  // The photo is this frame as drawn, so it must be drawn even when frames are skipped.
  engine::RenderSystem::RequestFrame();
  co_await engine::WaitForEndOfFrame{};

  const std::string path = ScreenshotPath();
  if (!CaptureTo(path)) {
    // Without a photo there is nothing to share or flash: just give the controls back.
    ShowControls();
    running_ = false;
    co_return;
  }
  engine::Services::Share().ShareFile(path, kShareSubject, kShareText);
  co_await engine::WaitForEndOfFrame{};

  if (canvas) {
    canvas->blocksRaycasts = true;
    engine::KillTweensOf(canvas.Get());
  }
  if (SoundManager::Instance) SoundManager::Instance->CameraShutter(1.0f);
  if (canvas) engine::TweenFade(canvas.Get(), 1, kFlashSeconds);
  co_await engine::WaitForSeconds{kFlashSeconds};

  if (canvas) engine::TweenFade(canvas.Get(), 0, kFlashSeconds);
  if (canvas2) engine::TweenFade(canvas2.Get(), 1, kFlashSeconds);
  if (canvas) canvas->blocksRaycasts = false;
  running_ = false;
}

}  // namespace game
