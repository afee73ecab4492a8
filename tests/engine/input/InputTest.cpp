/*
 * Feeds made-up finger and mouse events to Input and checks, frame by frame, which touches and
 * mouse buttons it reports. A fed event is read back after Frame has moved the clock on and called
 * BeginFrame, so the tests feed, step, then look. Input and Time are static state shared by the
 * tests, so the fixture resets Input before and after each one and starts the clock from the same
 * value.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace engine;
using Event = Input::FingerEvent;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Time::time = 10;
  }
  void TearDown() override { Input::Reset(); }
  /// One frame of 1/60 s.
  void Frame() {
    Time::time += 1.0 / 60.0;
    Input::BeginFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// A tap fed over two frames; returns the tap count seen when it began.
  int Tap(Vector2 at, int finger = 0) {
    Input::FeedFinger(finger, Event::Down, at);
    Frame();
    // With no touch reported, -1 is returned instead of reading touch 0, and it matches none of
    // the expected counts.
    const int count = Input::TouchCount() ? Input::GetTouch(0).tapCount : -1;
    Input::FeedFinger(finger, Event::Up, at);
    // On return the touch has been stepped past its release, and two frames (1/30 s) have gone by
    // since the finger was fed.
    Frame();
    return count;
  }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesAndIsGoneAfterEnding) {
  Input::FeedFinger(0, Event::Down, {10, 20});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  Input::FeedFinger(0, Event::Move, {15, 18});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the new position less the old one: (15, 18) - (10, 20) = (5, -2).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, -2}));
  EXPECT_EQ(Input::MousePosition(), (Vector2{15, 18}));

  Input::FeedFinger(0, Event::Up, {15, 18});
  Frame();
  // A lifted finger stays in the list for the one frame that reports Ended, while GetMouseButton
  // is already false.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, DownAndUpBetweenTwoFramesStillBeginsThenEnds) {
  Input::FeedFinger(0, Event::Down, {5, 5});
  // Both events wait for the same frame. The release has to be held back, or a reader polling once
  // per frame would miss the tap.
  Input::FeedFinger(0, Event::Up, {5, 5});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Nothing new is fed here; this frame delivers the release left over from before.
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, CanceledTouchIsReportedOnce) {
  Input::FeedFinger(0, Event::Down, {5, 5});
  Frame();
  Input::FeedFinger(0, Event::Cancel, {5, 5});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TapCountsGrowOnlyForQuickNearbyRepeats) {
  struct Case {
    const char* name;
    int gapFrames;    // between one tap's end and the next one's start
    Vector2 second;   // where the second tap lands; the first is at (100, 100)
    int expected;
  };
  // At 60 frames a second, 5 frames are about 0.08 s and 40 are about 0.67 s, so the first two
  // cases differ in time and the last one in distance alone.
  const Case cases[] = {
      {"quick and near", 5, {110, 100}, 2},
      {"slow", 40, {100, 100}, 1},
      {"far apart", 5, {100 + Input::kMultiTapPixels + 20, 100}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::Reset();
    // The loop does not put the clock back, so this leaves a full second of quiet before the first
    // tap of each case, which must count as 1.
    Frames(60);
    EXPECT_EQ(Tap({100, 100}), 1);
    Frames(c.gapFrames);
    EXPECT_EQ(Tap(c.second), c.expected);
  }
}

TEST_F(InputTest, ThirdQuickTapCountsThree) {
  EXPECT_EQ(Tap({50, 50}), 1);
  EXPECT_EQ(Tap({52, 50}), 2);
  EXPECT_EQ(Tap({50, 53}), 3);
}

TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirstFinger) {
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
    Input::Reset();
    // Set on both passes, so neither depends on what Reset leaves behind.
    Input::SetMultiTouchEnabled(multi);
    Input::FeedFinger(3, Event::Down, {10, 10});
    Input::FeedFinger(7, Event::Down, {200, 10});
    Frame();
    // With multi-touch off, the second finger's move must not bring it in either: the count stays
    // 1 and index 0 stays finger 3.
    Input::FeedFinger(7, Event::Move, {210, 10});
    Frame();
    ASSERT_EQ(Input::TouchCount(), multi ? 2 : 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    if (multi) {
      EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
      EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    }
  }
}

TEST_F(InputTest, MouseActsAsTheFirstFinger) {
  // Moving with no button held updates the position but makes no touch.
  Input::FeedMouseMove({30, 40});
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::MousePosition(), (Vector2{30, 40}));
  Input::FeedMouse(true, {30, 40});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Input::FeedMouseMove({35, 40});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  Input::FeedMouse(false, {35, 40});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace

namespace {

// A cover that swallows touches hides them from later readers for one frame
// only; the finger goes on being followed underneath.
TEST_F(InputTest, SwallowedTouchesAreHiddenForTheRestOfTheFrameOnly) {
  Input::FeedFinger(0, Event::Down, {10, 20});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  Input::SwallowTouches();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(Input::Touches().empty());
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Input::FeedFinger(0, Event::Move, {30, 20});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1) << "the finger is still followed";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_TRUE(Input::GetMouseButton(0));

  Input::FeedFinger(0, Event::Up, {30, 20});
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // Swallowing in the very frame of the release hides the button-up for good, as the touch is gone
  // one frame later.
  Input::SwallowTouches();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
