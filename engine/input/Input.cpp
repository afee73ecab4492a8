/*
 * Turns raw finger and mouse events into the touches a game reads during a frame. Feed calls
 * append to a pending queue; BeginFrame, hooked into the engine by Install, applies the queue to
 * the tracked touches and copies them to the reported list that the getters read. The mouse acts
 * as finger 0, and the mouse button getters answer from the first reported touch. All of this is
 * one static state, which Reset replaces whole, unapplied events included.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Fed {
  int fingerId;
  Input::FingerEvent event;
  Vector2 position;
  bool hoverOnly;  // a mouse move with the button up: moves the pointer, no finger
};

struct InputState {
  std::vector<Fed> pending;
  std::vector<Touch> touches;  // every finger down, in the order they began
  std::vector<Touch> reported;
  bool multiTouch = true;
  Vector2 mousePosition;
  bool mouseButtonDown = false;
  // The last touch that ended, for counting repeated taps.
  bool haveLastEnd = false;
  double lastEndTime = 0;
  Vector2 lastEndPosition;
  int lastTapCount = 0;
};

InputState& State() {
  static InputState state;
  return state;
}

Touch* FindTouch(std::vector<Touch>& touches, int fingerId) {
  for (auto& t : touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

int TapCountFor(const InputState& s, Vector2 at) {
  if (!s.haveLastEnd) return 1;
  // The 1e-9 absorbs rounding in the subtraction, so a tap exactly at the limit still counts. Both
  // time and distance must fit: after a touch with tapCount 2 the next gets 3, otherwise 1.
  const bool soon = Time::time - s.lastEndTime <= Input::kMultiTapSeconds + 1e-9;
  const bool near = (at - s.lastEndPosition).Length() <= Input::kMultiTapPixels;
  return soon && near ? s.lastTapCount + 1 : 1;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(State().reported.size()); }

Touch Input::GetTouch(int index) {
  const auto& r = State().reported;
  if (index < 0 || index >= static_cast<int>(r.size())) return Touch{};
  return r[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return State().reported; }

bool Input::GetMouseButtonDown(int button) {
  const auto& r = State().reported;
  return button == 0 && !r.empty() && r.front().phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) {
  const auto& r = State().reported;
  return button == 0 && !r.empty() && !IsOver(r.front().phase);
}

bool Input::GetMouseButtonUp(int button) {
  const auto& r = State().reported;
  return button == 0 && !r.empty() && IsOver(r.front().phase);
}

Vector2 Input::MousePosition() { return State().mousePosition; }

// Empties the reported list alone. The fingers stay tracked, so a touch still held is reported
// again after the next BeginFrame.
void Input::SwallowTouches() { State().reported.clear(); }

void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }
bool Input::MultiTouchEnabled() { return State().multiTouch; }

void Input::FeedFinger(int fingerId, FingerEvent event, Vector2 position) {
  State().pending.push_back({fingerId, event, position, false});
}

void Input::FeedMouse(bool buttonDown, Vector2 position) {
  InputState& s = State();
  // Only a change of the button makes a Down or Up; a repeated state is passed on as a move.
  if (buttonDown == s.mouseButtonDown) {
    FeedMouseMove(position);
    return;
  }
  s.mouseButtonDown = buttonDown;
  s.pending.push_back({0, buttonDown ? FingerEvent::Down : FingerEvent::Up, position, false});
}

void Input::FeedMouseMove(Vector2 position) {
  InputState& s = State();
  // The flag follows the button as fed, which may be ahead of the touches until BeginFrame applies
  // the queue.
  s.pending.push_back({0, FingerEvent::Move, position, !s.mouseButtonDown});
}

void Input::BeginFrame() {
  InputState& s = State();

  // A finished touch was reported for one frame; now it goes.
  std::erase_if(s.touches, [](const Touch& t) { return IsOver(t.phase); });
  // Phase and delta describe one frame, so both start afresh before this frame's events are
  // applied.
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  // Events are applied in the order fed. A finger that began or ended in this
  // frame keeps its later events for the next frame, so a quick tap fed between
  // two frames is still seen going down and then up.
  std::vector<Fed> deferred;
  std::vector<int> heldFingers;
  const auto held = [&](int id) { return std::find(heldFingers.begin(), heldFingers.end(), id) != heldFingers.end(); };
  for (const Fed& e : s.pending) {
    if (e.hoverOnly) {
      if (!FindTouch(s.touches, e.fingerId)) s.mousePosition = e.position;
      continue;
    }
    // Once one event of a finger is held back, its later ones must follow, or they would be
    // applied out of order.
    if (held(e.fingerId)) {
      deferred.push_back(e);
      continue;
    }
    Touch* t = FindTouch(s.touches, e.fingerId);
    switch (e.event) {
      case FingerEvent::Down: {
        if (t) {
          if (IsOver(t->phase)) {
            // It lifted in this frame already: the new touch begins next frame.
            heldFingers.push_back(e.fingerId);
            deferred.push_back(e);
          }
          break;  // a second down for a finger that is down changes nothing
        }
        // With multi-touch off a second finger is dropped; its later moves and lift find no touch
        // and are ignored.
        if (!s.multiTouch && !s.touches.empty()) break;
        Touch n;
        n.fingerId = e.fingerId;
        n.position = e.position;
        n.phase = TouchPhase::Began;
        n.tapCount = TapCountFor(s, e.position);
        s.touches.push_back(n);
        break;
      }
      case FingerEvent::Move:
      case FingerEvent::Stay:
        if (!t || IsOver(t->phase)) break;
        if (e.event == FingerEvent::Move && !(e.position == t->position)) {
          // Moves add up within a frame: x going 10, 14, 13 gives a delta of 4 - 1 = 3. A touch
          // that began in this frame keeps Began even when it moves.
          t->deltaPosition = t->deltaPosition + (e.position - t->position);
          t->position = e.position;
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      case FingerEvent::Up:
      case FingerEvent::Cancel:
        if (!t || IsOver(t->phase)) break;
        // Down, Up, Down fed together spread over three frames: Began in the first, Ended in the
        // second with the new Down held back, and Began again in the third.
        if (t->phase == TouchPhase::Began) {
          heldFingers.push_back(e.fingerId);
          deferred.push_back(e);
          break;
        }
        if (!(e.position == t->position)) {
          t->deltaPosition = t->deltaPosition + (e.position - t->position);
          t->position = e.position;
        }
        if (e.event == FingerEvent::Up) {
          t->phase = TouchPhase::Ended;
          s.haveLastEnd = true;
          s.lastEndTime = Time::time;
          s.lastEndPosition = t->position;
          // Kept for TapCountFor, which adds one when the next touch begins soon and near enough.
          s.lastTapCount = t->tapCount;
        } else {
          t->phase = TouchPhase::Canceled;
          // A cancelled touch breaks the run of taps, so the next one counts as 1.
          s.haveLastEnd = false;
        }
        break;
    }
  }
  s.pending = std::move(deferred);

  // The pointer follows the oldest touch, even in the frame it ends, and otherwise stays where it
  // last was.
  if (!s.touches.empty()) s.mousePosition = s.touches.front().position;
  s.reported.clear();
  if (s.multiTouch) {
    s.reported = s.touches;
  } else if (!s.touches.empty()) {
    s.reported.push_back(s.touches.front());
  }
}

void Input::Reset() {
  State() = InputState{};
}

void Input::Install(Engine& engine) {
  static int generation = 0;
  // Hooks of an earlier Install stay registered but compare their own number with the latest:
  // after a second call, mine is 1 and generation 2, so the old hooks neither apply events twice
  // nor reset the new state.
  const int mine = ++generation;
  Reset();
  engine.AddHook(Engine::Phase::BeginFrame, [mine] {
    if (mine == generation) BeginFrame();
  });
  engine.AddHook(Engine::Phase::Shutdown, [mine] {
    if (mine == generation) Reset();
  });
}

}  // namespace engine
