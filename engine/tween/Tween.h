// Tweens: values that move over time, stepped once per frame after the updates.
//
//   engine::TweenAnchorPosX(panel, 0, 0.4f)->SetEase(engine::Ease::OutBack);
//   auto seq = engine::Sequence::Create();
//   seq->Append(engine::TweenFade(group, 1, 0.3f))->AppendInterval(1)->AppendCallback([] { ... });
//
// A tween starts on the frame it is made, takes its start value then, and by
// default eases OutQuad. When its target object or component is destroyed it
// ends quietly (no completion call). Killing leaves the value where it stands;
// Kill(true) jumps to the end first and reports completion.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  TweenPtr SetEase(Ease ease);
  /// `loops` times in all; -1 for ever.
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Values are rounded to whole units.
  TweenPtr SetSnapping(bool snapping);
  TweenPtr SetDelay(float seconds);
  TweenPtr OnComplete(std::function<void()> callback);
  TweenPtr OnUpdate(std::function<void()> callback);
  /// Ties the tween to an object or component (for KillTweensOf and for ending
  /// when it is destroyed). Shortcuts set it themselves.
  TweenPtr SetTarget(const Object* target);

  /// Stops it where it stands; with `complete`, at its end with its completion call.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  /// Not yet finished, killed or ended by its target's destruction.
  bool IsActive() const { return !killed_ && !completed_; }
  bool IsPlaying() const { return IsActive() && !paused_; }
  bool IsComplete() const { return completed_; }

  float Duration() const { return duration_; }
  /// Seconds played, counting every loop (not the delay).
  double Elapsed() const { return elapsed_; }
  int Loops() const { return loops_; }
  Ease GetEase() const { return ease_; }
  bool Snapping() const { return snapping_; }
  /// The target was set and no longer exists.
  bool TargetGone() const;
  bool HasTarget(const Object* object) const;

 protected:
  friend class TweenSystem;
  friend class Sequence;
  explicit Tween(float duration, Ease ease = Ease::OutQuad);

  /// Takes the start values (the first time the tween plays).
  virtual void Startup() {}
  /// Sets the value at `eased` (0 start, 1 end) for the unclamped fraction `t`.
  virtual void Apply(float eased, float t) = 0;

  /// Steps by `dt`; false once it has finished.
  bool Advance(double dt);
  /// Applies the state at `time` seconds of play (loops included).
  void ApplyAtTime(double time);
  /// Total play time over all loops; negative for ever.
  double TotalTime() const;
  void Finish(bool notify);

  float duration_;
  float delay_ = 0;
  double delayLeft_ = 0;
  double elapsed_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_;
  bool snapping_ = false;
  bool started_ = false;
  bool killed_ = false;
  bool completed_ = false;
  bool paused_ = false;
  bool nested_ = false;
  // In the system's list (from Add until it is dropped), and its place there.
  bool inSystem_ = false;
  uint64_t addSerial_ = 0;
  ObjectId target_;
  ObjectId targetOwner_;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;
};

/// A tween made of callables: the shortcuts are built from it.
class LambdaTween final : public Tween {
 public:
  using StartFn = std::function<void()>;
  using ApplyFn = std::function<void(float eased, float t, bool snapping)>;
  static std::shared_ptr<LambdaTween> Create(float duration, StartFn start, ApplyFn apply);
  /// A tween that is already over (the answer to bad arguments).
  static TweenPtr Dead();

  LambdaTween(float duration, StartFn start, ApplyFn apply)
      : Tween(duration), start_(std::move(start)), apply_(std::move(apply)) {}

 protected:
  void Startup() override {
    if (start_) start_();
  }
  void Apply(float eased, float t) override {
    if (apply_) apply_(eased, t, snapping_);
  }

 private:
  StartFn start_;
  ApplyFn apply_;
};

/// Tweens and callbacks played one after another (or side by side with Join and
/// Insert). Its own ease is Linear; the tweens in it keep theirs.
class Sequence final : public Tween {
 public:
  static std::shared_ptr<Sequence> Create();

  std::shared_ptr<Sequence> Append(TweenPtr tween);
  /// Plays alongside the tween appended last.
  std::shared_ptr<Sequence> Join(TweenPtr tween);
  std::shared_ptr<Sequence> Insert(float atSeconds, TweenPtr tween);
  std::shared_ptr<Sequence> AppendCallback(std::function<void()> callback);
  std::shared_ptr<Sequence> AppendInterval(float seconds);

  Sequence() : Tween(0, Ease::Linear) {}

 protected:
  void Apply(float eased, float t) override;

 private:
  struct Item {
    double start = 0;
    TweenPtr tween;
    std::function<void()> callback;
    bool done = false;
  };
  friend class SequenceAccess;
  void Add(double at, TweenPtr tween);
  std::shared_ptr<Sequence> Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
  std::vector<Item> items_;
  double lastAppendStart_ = 0;
  double lastTime_ = -1;
};

/// Steps every tween in the engine's post-update phase.
class TweenSystem {
 public:
  /// Adds the frame hook to `engine` (once; tweens also install it on first use).
  static void Install(Engine& engine);
  /// Starts playing a new tween (the shortcuts call it).
  static void Add(TweenPtr tween);
  static void Update(float dt);
  /// Kills every tween of the object or component (or of a component of the
  /// object) where it stands. Returns how many.
  static int KillTweensOf(const Object* target, bool complete = false);
  static void KillAll(bool complete = false);
  static bool IsTweening(const Object* target);
  static size_t ActiveCount();

 private:
  static void Reset();
};

inline int KillTweensOf(const Object* target, bool complete = false) {
  return TweenSystem::KillTweensOf(target, complete);
}

}  // namespace engine

#include "engine/tween/Shortcuts.h"
