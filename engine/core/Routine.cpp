/*
 * Drives coroutines from wait to wait: a co_await records in the promise what to wait for and in
 * which frame it began, and the scheduler's passes compare that with Time and resume whatever is
 * due. Start takes the handle out of the Routine, so from then on the scheduler destroys the
 * frame. Stopping or finishing only marks an entry dead; Sweep removes it once resumeDepth_ is
 * back at zero, so indices hold while routines run.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

coro::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
  wait = WaitKind::EndOfFrame;
  suspendedFrame = Time::frameCount;
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  suspendedFrame = Time::frameCount;
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::Seconds;
  // At game time 10, a wait of 0.25 gives 10.25, counted from this co_await and not from the
  // routine's start.
  resumeAt = Time::time + w.seconds;
  suspendedFrame = Time::frameCount;
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitMilliseconds w) {
  wait = WaitKind::Milliseconds;
  resumeAt = Time::realtimeMs + static_cast<double>(w.milliseconds);
  suspendedFrame = Time::frameCount;
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Start(ObjectId owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  entries_.push_back({owner, h});
  // Runs at once up to its first wait. Resume by index: starting may add entries.
  const size_t index = entries_.size() - 1;
  ++resumeDepth_;
  h.resume();
  --resumeDepth_;
  if (index < entries_.size() && entries_[index].handle == h && h.done()) entries_[index].dead = true;
  Sweep();
}

void RoutineScheduler::StopOwnedBy(ObjectId owner) {
  for (auto& e : entries_)
    if (e.owner == owner) e.dead = true;
  Sweep();
}

void RoutineScheduler::Resume(Entry& entry) {
  if (entry.dead) return;
  // Copied first, since the routine may start others, and growth of entries_ would invalidate the
  // entry reference.
  Routine::Handle h = entry.handle;
  ++resumeDepth_;
  h.resume();
  --resumeDepth_;
  if (h.done()) {
    // The entry may have moved if the routine started others; find it again.
    for (auto& e : entries_)
      if (e.handle == h) e.dead = true;
  }
}

void RoutineScheduler::ResumeTimed() {
  // Routines started during the pass land past count and are left for a later one.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (entries_[i].dead) continue;
    auto& p = entries_[i].handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::WaitKind::NextFrame: ready = Time::frameCount > p.suspendedFrame; break;
      // Even a wait of zero seconds needs a later frame. The tolerance keeps a clock that rounds
      // to just under resumeAt from costing one more frame.
      case Routine::WaitKind::Seconds: ready = Time::frameCount > p.suspendedFrame && Time::time >= p.resumeAt - 1e-9; break;
      case Routine::WaitKind::Milliseconds: ready = Time::frameCount > p.suspendedFrame && Time::realtimeMs >= p.resumeAt - 1e-6; break;
      default: break;
    }
    if (ready) {
      // Cleared before resuming, because the routine's next co_await sets it anew; clearing
      // afterwards would wipe that wait.
      p.wait = Routine::WaitKind::None;
      Resume(entries_[i]);
    }
  }
  Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (entries_[i].dead) continue;
    auto& p = entries_[i].handle.promise();
    // A wait made earlier in this same frame counts, unlike in ResumeTimed. One made again during
    // this pass is already behind the index and waits for the next call.
    if (p.wait == Routine::WaitKind::EndOfFrame && p.suspendedFrame <= Time::frameCount) {
      p.wait = Routine::WaitKind::None;
      Resume(entries_[i]);
    }
  }
  Sweep();
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.dead; }));
}

void RoutineScheduler::Sweep() {
  // A routine being resumed must not have its frame destroyed under it.
  if (resumeDepth_ > 0) return;
  for (auto& e : entries_)
    if (e.dead && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  std::erase_if(entries_, [](auto& e) { return !e.handle; });
}

void RoutineScheduler::Clear() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
  entries_.clear();
}

}  // namespace engine
