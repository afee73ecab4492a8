/*
 * Plays tweens, which carry one value over time, and sequences, which are tweens whose value is a
 * position on a timeline of other tweens and callbacks. The system's list holds the tweens; each
 * PostUpdate it advances them, and a tween turns its elapsed time into an eased fraction and
 * passes that to Apply. A tween placed in a sequence leaves the list at the next Update and is
 * from then on driven by the sequence alone. Callbacks may add, kill or replace tweens in the
 * middle of a walk, so the walks use copies. An index by target object makes killing one object's
 * tweens cheap.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Tween ---------------------------------------------------------------------

Tween::Tween(float duration, Ease ease) : duration_(std::isfinite(duration) ? std::max(0.f, duration) : 0.f), ease_(ease) {}

TweenPtr Tween::SetEase(Ease ease) {
  ease_ = ease;
  return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and is stored as -1, which TotalTime tests for; 0 becomes one
  // pass.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return shared_from_this();
}

TweenPtr Tween::SetSnapping(bool snapping) {
  snapping_ = snapping;
  return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
  delay_ = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
  // Once the tween has started, a new delay no longer holds it back.
  if (!started_) delayLeft_ = delay_;
  return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return shared_from_this();
}

namespace {
void IndexByTarget(const TweenPtr& tween, ObjectId id);
}

TweenPtr Tween::SetTarget(const Object* target) {
  target_ = target ? target->Id() : ObjectId{};
  // Index entries under an earlier target stay behind; HasTarget filters them out when they are
  // met.
  targetOwner_ = {};
  // A component's owner is recorded too, so killing the tweens of a GameObject also reaches those
  // tied to its components.
  if (auto* component = dynamic_cast<const Component*>(target); component && component->Owner())
    targetOwner_ = component->Owner()->Id();
  auto self = shared_from_this();
  IndexByTarget(self, target_);
  IndexByTarget(self, targetOwner_);
  return self;
}

// A tween without a target never counts as gone.
bool Tween::TargetGone() const { return !target_.IsNull() && !ObjectTable::Resolve(target_); }

bool Tween::HasTarget(const Object* object) const {
  return object && !object->Id().IsNull() && (target_ == object->Id() || targetOwner_ == object->Id());
}

double Tween::TotalTime() const { return loops_ < 0 ? -1.0 : static_cast<double>(duration_) * loops_; }

// Example with duration 2, three Yoyo loops: time 2.5 is loop 1, local 0.5, so p is 0.25, turned
// to 0.75 because odd loops run backwards. An even number of Yoyo loops therefore ends at the
// start value.
void Tween::ApplyAtTime(double time) {
  if (duration_ <= 0) {
    Apply(EaseValue(ease_, 1), 1);
    return;
  }
  const double total = TotalTime();
  long long loop = 0;
  double local = 0;
  // The very end belongs to the last loop. Dividing would open a new loop at local 0, and a
  // Restart tween would finish on its start value.
  if (total >= 0 && time >= total) {
    loop = loops_ - 1;
    local = duration_;
  } else {
    loop = static_cast<long long>(std::floor(time / duration_));
    local = time - static_cast<double>(loop) * duration_;
  }
  float p = static_cast<float>(local / duration_);
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
  Apply(EaseValue(ease_, p), p);
}

void Tween::Finish(bool notify) {
  completed_ = true;
  if (notify && onComplete_) {
    // Runs a copy, so the callback may call OnComplete on this same tween without destroying the
    // function being run.
    auto callback = onComplete_;
    callback();
  }
}

// The result tells whether the tween is still active; a paused or delayed one is, though its
// elapsed time stands still.
bool Tween::Advance(double dt) {
  if (!IsActive()) return false;
  if (paused_) return true;
  // Checked before Startup and Apply, so neither runs for a destroyed target. The tween ends
  // without calling OnComplete.
  if (TargetGone()) {
    killed_ = true;
    return false;
  }
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return true;
    // The part of the frame beyond the delay is played: with 0.01 s left and a frame of 0.016 s,
    // the tween starts 0.006 s in.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  auto keepAlive = shared_from_this();
  if (!started_) {
    started_ = true;
    Startup();
  }
  elapsed_ += dt;
  const double total = TotalTime();
  // Frames of 1/60 s add up to a little less than a whole second; count that as whole.
  const bool done = total >= 0 && elapsed_ >= total - 1e-6;
  if (done) elapsed_ = total;
  ApplyAtTime(elapsed_);
  if (onUpdate_) onUpdate_();
  // OnUpdate may have killed the tween, and a killed tween must not report completion.
  if (done && IsActive()) Finish(true);
  return IsActive();
}

// Without `complete` the value stays where it stands and no callback runs. With it, the tween
// jumps to its end and calls OnComplete, even if it was still waiting for its delay.
void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (!complete) {
    killed_ = true;
    return;
  }
  auto keepAlive = shared_from_this();
  if (TargetGone()) {
    killed_ = true;
    return;
  }
  if (!started_) {
    started_ = true;
    Startup();
  }
  const double total = TotalTime();
  // An endless tween has no total, so it ends on the end of a forward pass. ApplyAtTime(duration_)
  // would not do, as that is already loop 1 at local 0.
  elapsed_ = total >= 0 ? total : duration_;
  if (total >= 0)
    ApplyAtTime(total);
  else
    Apply(EaseValue(ease_, 1), 1);
  Finish(true);
}

// LambdaTween -----------------------------------------------------------------

std::shared_ptr<LambdaTween> LambdaTween::Create(float duration, StartFn start, ApplyFn apply) {
  auto tween = std::make_shared<LambdaTween>(duration, std::move(start), std::move(apply));
  TweenSystem::Add(tween);
  return tween;
}

// Already killed and never given to the system, yet not null, so setters can still be chained on
// it.
TweenPtr LambdaTween::Dead() {
  auto tween = std::make_shared<LambdaTween>(0.f, nullptr, nullptr);
  tween->killed_ = true;
  return tween;
}

// Sequence --------------------------------------------------------------------

std::shared_ptr<Sequence> Sequence::Create() {
  auto sequence = std::make_shared<Sequence>();
  TweenSystem::Add(sequence);
  return sequence;
}

void Sequence::Add(double at, TweenPtr tween) {
  if (!tween || tween.get() == this) return;
  if (tween->nested_) {
    Log::Error("A tween can be in one sequence only; it was not added again");
    return;
  }
  tween->nested_ = true;
  // The delay becomes part of the start, because a sequence does not call Advance on its tweens.
  // At 1 with delay 0.5 and duration 2, the tween starts at 1.5 and the sequence lasts at least
  // 3.5.
  const double start = at + tween->delay_;
  const double length = tween->TotalTime() >= 0 ? tween->TotalTime() : tween->duration_;
  items_.push_back({start, std::move(tween), nullptr, false});
  duration_ = static_cast<float>(std::max<double>(duration_, start + length));
}

std::shared_ptr<Sequence> Sequence::Append(TweenPtr tween) {
  // Noted before Add lengthens the sequence, so that Join starts together with this tween. Append
  // 2 s, then Join 3 s: both start at 0, and the next Append starts at 3.
  lastAppendStart_ = duration_;
  Add(duration_, std::move(tween));
  return Self();
}

std::shared_ptr<Sequence> Sequence::Join(TweenPtr tween) {
  Add(lastAppendStart_, std::move(tween));
  return Self();
}

std::shared_ptr<Sequence> Sequence::Insert(float at, TweenPtr tween) {
  Add(std::max(0.f, at), std::move(tween));
  return Self();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(std::function<void()> callback) {
  if (callback) items_.push_back({duration_, nullptr, std::move(callback), false});
  return Self();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
  if (std::isfinite(seconds) && seconds > 0) duration_ += seconds;
  return Self();
}

void Sequence::Apply(float eased, float) {
  // The eased fraction sets the time, so the sequence's own ease speeds up or slows down
  // everything in it.
  const double time = static_cast<double>(eased) * duration_;
  // Only under Restart does a step back in time mean a new loop; Yoyo runs backwards as a matter
  // of course.
  if (lastTime_ >= 0 && loopType_ == LoopType::Restart && time < lastTime_) {
    // A new loop: finish the old one first, then play again from the start.
    lastTime_ = -1;
    Apply(1, 1);
    for (Item& item : items_) item.done = false;
    // Rewound last to first, so where several tweens drive the same property, the earliest one's
    // start value is what remains.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (it->tween && it->tween->started_ && !it->tween->killed_) it->tween->ApplyAtTime(0);
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    // Playing back past an item's start arms it again, so a Yoyo sequence fires it on the next
    // forward pass.
    if (time < item.start) item.done = false;
    if (item.callback) {
      if (!item.done && time >= item.start) {
        item.done = true;
        auto callback = item.callback;
        callback();
      }
      continue;
    }
    Tween& t = *item.tween;
    if (t.killed_ || t.TargetGone()) continue;
    const double local = time - item.start;
    if (local < 0) {
      if (t.started_) t.ApplyAtTime(0);
      continue;
    }
    if (!t.started_) {
      t.started_ = true;
      t.Startup();
    }
    const double length = t.TotalTime() >= 0 ? t.TotalTime() : t.duration_;
    t.elapsed_ = std::min(local, length);
    t.ApplyAtTime(t.elapsed_);
    if (t.onUpdate_) t.onUpdate_();
    // The nested tween is not marked completed, only its item is done, so it can play again in the
    // next loop.
    if (local >= length - 1e-6 && !item.done) {
      item.done = true;
      if (t.onComplete_) {
        auto callback = t.onComplete_;
        callback();
      }
    }
  }
  lastTime_ = time;
}

// TweenSystem -----------------------------------------------------------------

namespace {

// An index reused with a new generation gives a different key: generation 2, index 5 is
// 0x200000005.
uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

struct SystemState {
  std::vector<TweenPtr> tweens;
  // The tweens tied to each object, and the sequences playing, so that killing
  // one object's tweens need not walk every tween (a building coming back kills
  // the pop-in of each of its thousands of parts). Entries may be stale: each
  // is checked against the tween itself when used.
  std::unordered_map<uint64_t, std::vector<std::weak_ptr<Tween>>> byTarget;
  std::vector<std::weak_ptr<Sequence>> sequences;
  uint64_t serial = 0;
  Engine* installedOn = nullptr;
};

SystemState& State() {
  static SystemState state;
  return state;
}

void IndexByTarget(const TweenPtr& tween, ObjectId id) {
  if (id.IsNull()) return;
  auto& list = State().byTarget[Key(id)];
  std::erase_if(list, [](const std::weak_ptr<Tween>& w) { return w.expired(); });
  list.push_back(tween);
}

void Unindex(const Tween& tween, ObjectId id) {
  if (id.IsNull()) return;
  auto& byTarget = State().byTarget;
  const auto it = byTarget.find(Key(id));
  if (it == byTarget.end()) return;
  std::erase_if(it->second, [&](const std::weak_ptr<Tween>& w) {
    const auto t = w.lock();
    return !t || t.get() == &tween;
  });
  if (it->second.empty()) byTarget.erase(it);
}

}  // namespace

void TweenSystem::Install(Engine& engine) {
  SystemState& s = State();
  if (s.installedOn == &engine) return;
  s.installedOn = &engine;
  // Drops whatever was added before this engine was installed.
  Reset();
  engine.AddHook(Engine::Phase::PostUpdate, [] { Update(Time::deltaTime); });
  engine.AddHook(Engine::Phase::Shutdown, [] {
    Reset();
    State().installedOn = nullptr;
  });
}

void TweenSystem::Reset() {
  SystemState& s = State();
  for (const TweenPtr& t : s.tweens) t->inSystem_ = false;
  s.tweens.clear();
  s.byTarget.clear();
  s.sequences.clear();
}

void TweenSystem::Add(TweenPtr tween) {
  if (!tween) return;
  // Must come before the push below, since a first Install resets the list and would drop the new
  // tween.
  if (Engine::Running()) Install(Engine::Current());
  SystemState& s = State();
  tween->inSystem_ = true;
  tween->addSerial_ = ++s.serial;
  if (auto sequence = std::dynamic_pointer_cast<Sequence>(tween)) {
    std::erase_if(s.sequences, [](const std::weak_ptr<Sequence>& w) { return w.expired(); });
    s.sequences.push_back(sequence);
  }
  s.tweens.push_back(std::move(tween));
}

void TweenSystem::Update(float dt) {
  const auto snapshot = State().tweens;
  for (const TweenPtr& t : snapshot)
    if (!t->nested_) t->Advance(dt);
  // Nested tweens leave the list and the index here, though still alive; their sequence holds
  // them, and KillTweensOf finds them through it.
  std::erase_if(State().tweens, [](const TweenPtr& t) {
    if (!t->nested_ && t->IsActive()) return false;
    t->inSystem_ = false;
    Unindex(*t, t->target_);
    Unindex(*t, t->targetOwner_);
    return true;
  });
  std::erase_if(State().sequences, [](const std::weak_ptr<Sequence>& w) {
    const auto t = w.lock();
    return !t || !t->inSystem_;
  });
}

namespace {
int KillIn(const std::vector<TweenPtr>& tweens, const Object* target, bool complete);
}

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
  if (!target || target->Id().IsNull()) return 0;
  // The tweens tied to the target and every sequence (which may hold some), in
  // the order the list holds them: the same ones, in the same order, as a walk
  // of the whole list would meet.
  SystemState& s = State();
  std::vector<TweenPtr> candidates;
  if (const auto it = s.byTarget.find(Key(target->Id())); it != s.byTarget.end())
    for (const auto& w : it->second)
      if (auto t = w.lock(); t && t->inSystem_ && t->HasTarget(target)) candidates.push_back(std::move(t));
  for (const auto& w : s.sequences)
    if (auto t = w.lock(); t && t->inSystem_) candidates.push_back(std::move(t));
  // Serials are unique to each Add, so sorting puts copies of one tween side by side for unique to
  // remove, such as a sequence found both by target and among the sequences.
  std::sort(candidates.begin(), candidates.end(),
            [](const TweenPtr& a, const TweenPtr& b) { return a->addSerial_ < b->addSerial_; });
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  return KillIn(candidates, target, complete);
}

void TweenSystem::KillAll(bool complete) {
  const auto snapshot = State().tweens;
  for (const TweenPtr& t : snapshot) t->Kill(complete);
}

bool TweenSystem::IsTweening(const Object* target) {
  for (const TweenPtr& t : State().tweens)
    if (t->IsActive() && t->HasTarget(target)) return true;
  return false;
}

size_t TweenSystem::ActiveCount() {
  return static_cast<size_t>(
      std::count_if(State().tweens.begin(), State().tweens.end(), [](const TweenPtr& t) { return t->IsActive(); }));
}

class SequenceAccess {
 public:
  static std::vector<TweenPtr> Nested(Sequence& s) {
    std::vector<TweenPtr> out;
    for (auto& item : s.items_)
      if (item.tween) out.push_back(item.tween);
    return out;
  }
};

namespace {
// A sequence tied to the target is killed whole and counts as one. Any other sequence is searched,
// at any depth, and plays on without the tweens killed inside it.
int KillIn(const std::vector<TweenPtr>& tweens, const Object* target, bool complete) {
  int killed = 0;
  const auto snapshot = tweens;
  for (const TweenPtr& t : snapshot) {
    if (!t->IsActive()) continue;
    if (t->HasTarget(target)) {
      t->Kill(complete);
      ++killed;
    } else if (auto* sequence = dynamic_cast<Sequence*>(t.get())) {
      killed += KillIn(SequenceAccess::Nested(*sequence), target, complete);
    }
  }
  return killed;
}
}  // namespace

}  // namespace engine
