/*
 * Turns parsed commands into finger events and engine frames. Run takes the commands in order,
 * turns the points of each into screen pixels through Resolve, then feeds events and steps the
 * engine so that the game sees them. The stepping helpers use the engine pointer that Run stores
 * first, and they stop early once a quit is requested. Fail records status 2, and Run then returns
 * at once, leaving the rest of the script unplayed.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace app {

using engine::Input;
using engine::Vector2;

void ScriptRunner::Step(int frames) {
  for (int i = 0; i < frames && !engine_->QuitRequested(); ++i) engine_->Step();
}

// Counts game time, not wall time. The tiny slack keeps rounding in the summed frame times from
// costing one extra frame; zero or negative seconds step no frame at all.
void ScriptRunner::StepSeconds(double seconds) {
  const double until = engine::Time::time + seconds - 1e-9;
  while (engine::Time::time < until && !engine_->QuitRequested()) engine_->Step();
}

void ScriptRunner::Tap(Vector2 at) {
  // Down and up each get a frame of their own, so the press is seen as held before it is released.
  Input::FeedFinger(0, Input::FingerEvent::Down, at);
  Step();
  Input::FeedFinger(0, Input::FingerEvent::Up, at);
  Step();
}

namespace {

// A small generator of our own, so the same seed plays the same touches everywhere.
class MonkeyDice {
 public:
  explicit MonkeyDice(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    // SplitMix64: the state moves on by a fixed odd step and the shifts and multiplications mix a
    // copy of it, so any seed works, zero included.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. With n of zero or less it gives 0 and draws nothing, so the sequence does
  // not move on.
  int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint64_t>(n)) : 0; }
  Vector2 Point() {
    // Braces evaluate left to right, so x is drawn before y; constructor parentheses would leave
    // that order open and could change what a seed plays.
    return {static_cast<float>(Below(std::max(1, engine::Screen::width))),
            static_cast<float>(Below(std::max(1, engine::Screen::height)))};
  }

 private:
  uint64_t state_;
};

}  // namespace

// Taps, double taps, drags, long presses and two-finger touches at random
// places, with a few frames between them: what a small child does to a screen.
void ScriptRunner::Monkey(int touches, uint64_t seed) {
  MonkeyDice dice(seed);
  using Event = Input::FingerEvent;
  int made = 0;
  for (; made < touches && !engine_->QuitRequested(); ++made) {
    const Vector2 at = dice.Point();
    // Each gesture draws its own number of dice, so adding, removing or reordering a draw changes
    // everything a given seed plays afterwards.
    switch (dice.Below(5)) {
      case 0:
        Tap(at);
        break;
      case 1:
        Tap(at);
        Tap(at);
        break;
      case 2: {
        const Vector2 to = dice.Point();
        // Two to seven moves, one per frame.
        const int steps = 2 + dice.Below(6);
        Input::FeedFinger(0, Event::Down, at);
        Step();
        for (int s = 1; s <= steps; ++s) {
          Input::FeedFinger(0, Event::Move, at + (to - at) * (static_cast<float>(s) / static_cast<float>(steps)));
          Step();
        }
        Input::FeedFinger(0, Event::Up, to);
        Step();
        break;
      }
      case 3: {
        Input::FeedFinger(0, Event::Down, at);
        Step();
        // The finger rests for 5 to 14 frames, with a Stay event fed before each.
        for (int held = 5 + dice.Below(10); held > 0; --held) {
          Input::FeedFinger(0, Event::Stay, at);
          Step();
        }
        Input::FeedFinger(0, Event::Up, at);
        Step();
        break;
      }
      default: {
        const Vector2 other = dice.Point();
        Input::FeedFinger(0, Event::Down, at);
        Input::FeedFinger(1, Event::Down, other);
        Step();
        // In one frame the first finger moves to the midpoint while the second lifts; the first
        // then lifts from there a frame later.
        Input::FeedFinger(0, Event::Move, (at + other) * 0.5f);
        Input::FeedFinger(1, Event::Up, other);
        Step();
        Input::FeedFinger(0, Event::Up, (at + other) * 0.5f);
        Step();
        break;
      }
    }
    // Zero to two idle frames; with zero, the next gesture starts in the very next frame.
    Step(dice.Below(3));
  }
  engine::Log::Info("The monkey made " + std::to_string(made) + " touches (seed " + std::to_string(seed) + ").");
}

// Only records and prints the failure: the caller must stop the script itself.
bool ScriptRunner::Fail(int line, const std::string& reason) {
  std::fprintf(stderr, "script line %d: %s\n", line, reason.c_str());
  engine::Log::Error("Script line " + std::to_string(line) + ": " + reason);
  status_ = 2;
  return false;
}

std::optional<Vector2> ScriptRunner::Resolve(const ScriptPoint& p, std::string& reason) const {
  using Kind = ScriptPoint::Kind;
  engine::World& world = engine::World::Current();
  switch (p.kind) {
    case Kind::Screen:
      return Vector2{p.x, p.y};
    case Kind::World:
    case Kind::Object: {
      engine::Camera* camera = engine::Camera::Main();
      if (!camera) {
        reason = "there is no camera to place a world point";
        return std::nullopt;
      }
      engine::Vector3 at{p.x, p.y, 0};
      if (p.kind == Kind::Object) {
        engine::GameObject* o = world.FindByPath(p.path);
        if (!o) {
          reason = "no object is found at \"" + p.path + "\"";
          return std::nullopt;
        }
        // For an object, x and y are an offset in world units from its position.
        at = o->Position() + engine::Vector3{p.x, p.y, 0};
      }
      const engine::Vector3 s = camera->WorldToScreen(at);
      return Vector2{s.x, s.y};
    }
    case Kind::Ui: {
      engine::GameObject* o = world.FindByPath(p.path);
      // A missing object and one without a RectTransform end in the same error.
      auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
      if (!rect) {
        reason = "no UI element is found at \"" + p.path + "\"";
        return std::nullopt;
      }
      if (!o->ActiveInHierarchy()) {
        reason = "the UI element \"" + p.path + "\" is hidden";
        return std::nullopt;
      }
      return rect->ScreenCenter();
    }
  }
  return std::nullopt;
}

int ScriptRunner::Run(engine::Engine& engine, const std::vector<ScriptCommand>& commands) {
  // Must come before any command, as the stepping helpers go through this pointer.
  engine_ = &engine;
  status_ = 0;
  using Kind = ScriptCommand::Kind;
  for (const ScriptCommand& c : commands) {
    if (engine.QuitRequested()) break;
    std::vector<Vector2> at;
    // Points are resolved just before their command plays, so they follow what earlier commands
    // changed; a drag keeps both ends as they were at its start.
    for (const ScriptPoint& p : c.points) {
      std::string reason;
      auto s = Resolve(p, reason);
      if (!s) {
        Fail(c.line, reason);
        return status_;
      }
      at.push_back(*s);
    }
    switch (c.kind) {
      case Kind::Frames:
        Step(c.count);
        break;
      case Kind::Wait:
        StepSeconds(c.seconds);
        break;
      case Kind::Tap:
        Tap(at[0]);
        break;
      case Kind::DoubleTap: {
        const double start = engine::Time::time;
        Tap(at[0]);
        // The second tap starts about 0.1 s after the first one started. At 60 frames a second the
        // first tap takes 0.033 s, leaving 0.067 s, or four frames; if it took longer than 0.1 s,
        // there is no wait.
        StepSeconds(0.1 - (engine::Time::time - start));
        Tap(at[0]);
        break;
      }
      case Kind::Drag: {
        Input::FeedFinger(0, Input::FingerEvent::Down, at[0]);
        Step();
        for (int i = 1; i <= c.count; ++i) {
          // With a count of 4 the finger passes 0.25, 0.5, 0.75 and 1 of the way. A count of 0
          // skips the loop, so nothing is divided by zero and the finger lifts at the end point.
          const float t = static_cast<float>(i) / static_cast<float>(c.count);
          Input::FeedFinger(0, Input::FingerEvent::Move, at[0] + (at[1] - at[0]) * t);
          Step();
        }
        Input::FeedFinger(0, Input::FingerEvent::Up, at[1]);
        Step();
        break;
      }
      case Kind::Touch: {
        const auto event = c.phase == "down"   ? Input::FingerEvent::Down
                           : c.phase == "move" ? Input::FingerEvent::Move
                           : c.phase == "stay" ? Input::FingerEvent::Stay
                                               : Input::FingerEvent::Up;
        // The finger stays down after this command until a later one lifts it, so other commands
        // can play in between.
        Input::FeedFinger(c.finger, event, at[0]);
        Step();
        break;
      }
      case Kind::Click: {
        std::string reason;
        // The path is in the text, not among the points, so the loop above has not resolved it.
        auto centre = Resolve({ScriptPoint::Kind::Ui, 0, 0, c.text}, reason);
        if (!centre) {
          Fail(c.line, reason);
          return status_;
        }
        Tap(*centre);
        break;
      }
      case Kind::WaitFor: {
        const double until = engine::Time::time + c.seconds;
        const auto shown = [&] {
          engine::GameObject* o = engine::World::Current().FindByPath(c.text);
          return o && o->ActiveInHierarchy();
        };
        while (!shown() && engine::Time::time < until && !engine.QuitRequested()) Step();
        // Checked again because the loop also ends on time or on a quit: an element that appears
        // in the last frame still counts. With 0 seconds this is a single check without stepping.
        if (!shown()) {
          Fail(c.line, "\"" + c.text + "\" did not show within " + std::to_string(static_cast<int>(c.seconds)) + " s");
          return status_;
        }
        break;
      }
      case Kind::Screenshot:
        RequestScreenshot(c.text);
        Step();
        // A request still pending after one frame means that nothing was drawn to fulfil it.
        if (ScreenshotPending()) {
          Fail(c.line, "no frame was drawn for the screenshot");
          return status_;
        }
        break;
      case Kind::Dump:
        if (!WriteDump(c.text)) {
          Fail(c.line, "the dump could not be written to \"" + c.text + "\"");
          return status_;
        }
        break;
      case Kind::Monkey:
        Monkey(c.count, c.seed);
        break;
      case Kind::Quit:
        // Ends the script only; the engine is not asked to quit here.
        return status_;
    }
  }
  return status_;
}

}  // namespace app
