/*
 * Runs small coroutines on a Stepper component and compares the frame numbers they noted with the
 * frames on which each kind of wait should resume. Tests start a routine, step the engine with
 * Frames and then read the list. RunningCount shows in addition that finished and stopped routines
 * are no longer held as running.
 */
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

/// Notes the frame on which each step of its routine runs.
class Stepper final : public Component {
  ZV_COMPONENT(Stepper)
 public:
  std::vector<int64_t> frames;

  Routine EndOfFrameThenNext() {
    frames.push_back(Time::frameCount);
    co_await WaitForEndOfFrame{};
    frames.push_back(Time::frameCount);
    co_await NextFrame{};
    frames.push_back(Time::frameCount);
  }
  Routine Seconds(float s) {
    co_await WaitForSeconds{s};
    frames.push_back(Time::frameCount);
  }
  Routine Milliseconds(int64_t ms) {
    co_await WaitMilliseconds{ms};
    frames.push_back(Time::frameCount);
  }
  // Adds an entry in every frame it runs, so a list that stops growing shows that the routine has
  // stopped.
  Routine Forever() {
    for (;;) {
      frames.push_back(Time::frameCount);
      co_await NextFrame{};
    }
  }
};

class RoutineTest : public testing_support::EngineTest {
 protected:
  Stepper* MakeStepper() {
    GameObject* o = GameObject::Create("Stepper");
    return o->AddComponent<Stepper>();
  }
};

}  // namespace

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenAtEachWait) {
  Frames(1);  // frame 1
  Stepper* s = MakeStepper();
  s->StartRoutine(s->EndOfFrameThenNext());
  // The first entry is written inside StartRoutine itself, before another frame is stepped.
  EXPECT_EQ(s->frames, (std::vector<int64_t>{1}));
  Frames(1);  // frame 2: end of frame resumes, then it waits for frame 3
  EXPECT_EQ(s->frames, (std::vector<int64_t>{1, 2}));
  Frames(1);
  EXPECT_EQ(s->frames, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, TimedWaitsFollowTheFixedFrameClock) {
  struct Case {
    const char* name;
    bool seconds;
    // Holds seconds or milliseconds, depending on the flag above.
    double amount;
    int64_t expectedFrame;
  };
  // Started in frame 0 (before the first step); frames are 1/60 s apart.
  const Case cases[] = {
      {"0.5 s resumes on frame 30", true, 0.5, 30},
      {"zero seconds resumes on the next frame", true, 0, 1},
      {"100 ms resumes on frame 6", false, 100, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine starts again at frame 0, which the expected frame numbers count from.
    RestartEngine();
    Stepper* s = MakeStepper();
    if (c.seconds)
      s->StartRoutine(s->Seconds(static_cast<float>(c.amount)));
    else
      s->StartRoutine(s->Milliseconds(static_cast<int64_t>(c.amount)));
    // Goes past the latest expected frame, 30; comparing the whole list also shows that the
    // routine resumed just once.
    Frames(40);
    EXPECT_EQ(s->frames, std::vector<int64_t>{c.expectedFrame});
  }
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
  Stepper* s = MakeStepper();
  s->StartRoutine(s->Forever());
  Frames(2);
  const size_t before = s->frames.size();
  s->Owner()->SetActive(false);
  Frames(3);
  EXPECT_EQ(s->frames.size(), before);
  s->Owner()->SetActive(true);
  Frames(2);
  EXPECT_EQ(s->frames.size(), before) << "a stopped routine does not come back with its object";

  Stepper* t = MakeStepper();
  t->StartRoutine(t->Forever());
  // Destroyed before a single frame has passed. The count of 0 below also covers the first
  // Stepper's routine, which stopped on deactivation.
  GameObject::Destroy(t->Owner());
  Frames(2);
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}
