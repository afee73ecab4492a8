// The main loop. One Engine runs at a time; it owns the world, the routines and
// the device hooks that the render, input, audio and tween modules add.
//
// A frame: begin (input) -> starts -> updates -> timed routines -> post-update
// (tweens) -> late updates -> queued destruction -> render -> end-of-frame
// routines -> end (preferences written, scene change).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AppInfo.h"
#include "engine/core/Calendar.h"
#include "engine/core/FileAccess.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace engine {

struct EngineOptions {
  /// The program's name and version (folders, messages, window title).
  AppInfo app;
  bool headless = true;
  AppFolders::Overrides folders;
  uint64_t seed = 1;
  /// The content folder; empty: leave Resources::Root() as it is.
  std::string assetDir;
  /// Where the device's clock starts. Empty: the real clock in a window, a fixed
  /// moment (DeviceClock::kHeadlessStart) headless.
  std::optional<LocalDateTime> clockStart;
  bool echoLog = true;
  std::string logFile;
};

class Engine {
 public:
  enum class Phase { BeginFrame, PostUpdate, Render, EndFrame, Shutdown };
  static constexpr float kHeadlessFrameTime = 1.f / 60.f;

  explicit Engine(const EngineOptions& options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Running();

  World& GetWorld() { return world_; }
  RoutineScheduler& Routines() { return routines_; }
  const EngineOptions& Options() const { return options_; }
  bool Headless() const { return options_.headless; }

  /// Adds a device step run at `phase` of every frame, in the order added.
  void AddHook(Phase phase, std::function<void()> hook);
  /// Steps one frame with the given frame time (headless: always 1/60 s).
  void Step(float frameSeconds = kHeadlessFrameTime);
  /// Asks the loop to stop after this frame; the leaving listeners hear Quitting
  /// at the end of the frame, once.
  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  /// Why the program may stop running or being seen: it goes to the background
  /// (minimised, hidden, sent away by the device), or it is about to quit.
  enum class Leaving { Background, Quitting };
  /// Adds a listener told when the program is about to be left, in the order
  /// added: it writes what must not be lost. The id removes it again.
  int AddLeavingListener(std::function<void(Leaving)> listener);
  void RemoveLeavingListener(int id);
  /// Tells every leaving listener now (the platform layer on background or
  /// minimise, a page that is hidden). Quitting is told once; again it does nothing.
  void NoticeLeaving(Leaving why);

 private:
  void RunHooks(Phase phase);

  EngineOptions options_;
  World world_;
  RoutineScheduler routines_;
  std::vector<std::pair<Phase, std::function<void()>>> hooks_;
  std::vector<std::pair<int, std::function<void(Leaving)>>> leavingListeners_;
  int lastLeavingId_ = 0;
  bool quit_ = false;
  bool quitNoticed_ = false;
};

}  // namespace engine
