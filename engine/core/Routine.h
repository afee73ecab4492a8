// Stepped routines: C++20 coroutines owned by a component, resumed by the engine
// on the main thread.
//
//   Routine Fade() {
//     co_await WaitForSeconds{0.25f};
//     co_await NextFrame{};
//   }
//   StartRoutine(Fade());
//
// A routine runs at once up to its first wait. It stops, without resuming again,
// when its owner is destroyed or the owner's object is deactivated.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

/// Resumes after the frame has been drawn.
struct WaitForEndOfFrame {};
/// Resumes in the next frame, after the per-frame steps.
struct NextFrame {};
/// Resumes once this much game time has passed.
struct WaitForSeconds {
  float seconds = 0;
};
/// Resumes once the engine's millisecond clock has moved on this far.
struct WaitMilliseconds {
  int64_t milliseconds = 0;
};

class Routine {
 public:
  enum class WaitKind { None, EndOfFrame, NextFrame, Seconds, Milliseconds };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;       // game seconds, or milliseconds on the engine clock
    int64_t suspendedFrame = 0;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    coro::suspend_always await_transform(WaitForEndOfFrame);
    coro::suspend_always await_transform(NextFrame);
    coro::suspend_always await_transform(WaitForSeconds w);
    coro::suspend_always await_transform(WaitMilliseconds w);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

/// Keeps every running routine with its owner and resumes each at its wait.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  void Start(ObjectId owner, Routine routine);
  void StopOwnedBy(ObjectId owner);
  /// Resumes routines waiting for a later frame, game seconds or milliseconds.
  void ResumeTimed();
  /// Resumes routines waiting for the end of the frame.
  void ResumeEndOfFrame();
  size_t RunningCount() const;
  void Clear();

 private:
  struct Entry {
    ObjectId owner;
    Routine::Handle handle;
    bool dead = false;
  };
  void Resume(Entry& entry);
  void Sweep();
  std::vector<Entry> entries_;
  int resumeDepth_ = 0;
};

}  // namespace engine
