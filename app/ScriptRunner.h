// Plays a parsed script against the running engine, frame by frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/core/Engine.h"

namespace app {

class ScriptRunner {
 public:
  /// Status 0 when the script ran to its end or `quit`; 2 on a script error
  /// (printed with its line number).
  int Run(engine::Engine& engine, const std::vector<ScriptCommand>& commands);

  /// Where a point lands on the screen now, or nothing (with a reason).
  std::optional<engine::Vector2> Resolve(const ScriptPoint& point, std::string& reason) const;

 private:
  void Step(int frames = 1);
  void StepSeconds(double seconds);
  void Tap(engine::Vector2 at);
  void Monkey(int touches, uint64_t seed);
  bool Fail(int line, const std::string& reason);

  engine::Engine* engine_ = nullptr;
  int status_ = 0;
};

/// Writes the scene dump (objects, UI, preferences, log, audio, mixer, services).
bool WriteDump(const std::string& path);
/// Asks for the next drawn frame to be written as PNG.
void RequestScreenshot(const std::string& path);
/// Installs the hook that fulfils screenshot requests (after drawing).
void InstallScreenshotHook(engine::Engine& engine);
/// True while a requested screenshot has not been written yet.
bool ScreenshotPending();

}  // namespace app
