/*
 * Runs the engine's life from set-up through frames to tear-down. The constructor resets the
 * shared time, random and clock state before any frame runs, and Step then moves that time on and
 * drives hooks, world and routines in a fixed order. Hooks sit in one list and are picked by
 * phase, so those of a phase run in the order they were added. A quit request takes effect at the
 * end of a step, where the leaving listeners are told.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(const EngineOptions& options) : options_(options) {
  currentEngine = this;
  AppInfo::Set(options.app);
  Log::SetEchoToStderr(options.echoLog);
  if (!options.logFile.empty()) Log::SetFile(options.logFile);
  Time::deltaTime = kHeadlessFrameTime;
  Time::time = 0;
  Time::frameCount = 0;
  Time::realtimeMs = 0;
  Random::Seed(options.seed);
  std::optional<LocalDateTime> clock = options.clockStart;
  if (!clock && options.headless) clock = DeviceClock::kHeadlessStart;
  DeviceClock::Start(clock);
  if (!options.assetDir.empty()) Resources::SetRoot(options.assetDir);
  AppFolders::Init(options.folders);
  Prefs::Open(AppFolders::Config());
}

Engine::~Engine() {
  // The world goes first, while Current() still answers and preferences are still open, so
  // components being destroyed can use both. Shutdown hooks follow, also before preferences close.
  world_.Clear();
  routines_.Clear();
  Resources::ClearCache();
  RunHooks(Phase::Shutdown);
  Prefs::Close();
  if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::Current() {
  if (!currentEngine) {
    std::fprintf(stderr, "%s: no engine is running\n", AppInfo::Current().id.c_str());
    std::abort();
  }
  return *currentEngine;
}

bool Engine::Running() { return currentEngine != nullptr; }

void Engine::AddHook(Phase phase, std::function<void()> hook) { hooks_.emplace_back(phase, std::move(hook)); }

void Engine::RunHooks(Phase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].first == phase) hooks_[i].second();
}

int Engine::AddLeavingListener(std::function<void(Leaving)> listener) {
  // Ids count up from 1 and are not reused after removal, so an old id cannot remove a newer
  // listener.
  leavingListeners_.emplace_back(++lastLeavingId_, std::move(listener));
  return lastLeavingId_;
}

void Engine::RemoveLeavingListener(int id) {
  std::erase_if(leavingListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Engine::NoticeLeaving(Leaving why) {
  if (why == Leaving::Quitting) {
    if (quitNoticed_) return;  // the game keeps its work once on the way out
    quitNoticed_ = true;
  }
  // A listener may add or remove listeners; those taken away meanwhile are not told.
  const auto listeners = leavingListeners_;
  // With listeners 1, 2 and 3, if 1 removes 2 and adds 4, then 3 is told next; 4 waits for a later
  // notice.
  for (const auto& [id, listener] : listeners) {
    const bool stillThere = std::any_of(leavingListeners_.begin(), leavingListeners_.end(),
                                        [wanted = id](const auto& entry) { return entry.first == wanted; });
    if (stillThere) listener(why);
  }
}

void Engine::Step(float frameSeconds) {
  // Headless ignores the caller's frame time, so 60 steps make about one game second however fast
  // they run.
  const float dt = options_.headless ? kHeadlessFrameTime : frameSeconds;
  ++Time::frameCount;
  Time::deltaTime = dt;
  Time::time += dt;
  if (options_.headless) {
    Time::realtimeMs += dt * 1000.0;
  } else {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point startedAt = Clock::now();
    Time::realtimeMs = std::chrono::duration<double, std::milli>(Clock::now() - startedAt).count();
  }

  RunHooks(Phase::BeginFrame);
  world_.RunStarts();
  world_.RunUpdates();
  routines_.ResumeTimed();
  RunHooks(Phase::PostUpdate);
  world_.RunLateUpdates();
  world_.FlushDestroyed();
  RunHooks(Phase::Render);
  routines_.ResumeEndOfFrame();
  // Catches what render hooks and end-of-frame routines destroyed after the first flush.
  world_.FlushDestroyed();
  Prefs::SaveWhenDue();
  // Told before the scene can change, so the scene being left keeps its work.
  if (quit_) NoticeLeaving(Leaving::Quitting);
  world_.ProcessSceneChange();
  RunHooks(Phase::EndFrame);
}

}  // namespace engine
