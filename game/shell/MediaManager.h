// The photo button: hides the controls, captures the next drawn frame into
// "Screenshot.png" in the cache folder, hands it to the share sheet with a short
// message, then flashes the screen with a shutter sound and brings the controls back.
#pragma once

#include <string>

#include "engine/core/Core.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class MediaManager final : public engine::Component {
  ZV_COMPONENT(MediaManager)
 public:
  static constexpr const char* kFileName = "Screenshot.png";
  static constexpr const char* kShareSubject = "Zorvanta";
  static constexpr const char* kShareText = "Look at my beautiful house in zorvanta!";
  static constexpr float kFlashSeconds = 0.05f;

  /// The flash overlay: normally transparent and letting touches through.
  engine::Ref<engine::CanvasGroup> canvas;
  /// The controls that must not be in the picture.
  engine::Ref<engine::CanvasGroup> canvas2;

  /// Starts a photo; a press while one is being taken is ignored.
  void TakeScreenshot();
  /// The stepped photo run.
  engine::Routine Screenshot();

  /// Where the photo is written.
  static std::string ScreenshotPath();
  bool IsTakingScreenshot() const { return running_; }

  void Reflect(engine::Reflector& r) override;
  void OnDisable() override;

 private:
  /// Writes the frame drawn so far as an RGB PNG; false (with a log line) when it cannot.
  static bool CaptureTo(const std::string& path);
  void ShowControls();

  bool running_ = false;
};

}  // namespace game
