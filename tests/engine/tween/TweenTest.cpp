/*
 * Checks easing curves against known points, then runs tweens on a live engine and reads the
 * values they leave behind. The fixture installs the tween system and makes one object with a
 * RectTransform, which most tests animate. Time moves in fixed steps of a sixtieth of a second, so
 * a duration turns into an exact frame count: 0.5 seconds are 30 frames. That lets the tests look
 * at a tween halfway, on its last frame and after its end.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class TweenTest : public testing_support::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    TweenSystem::Install(*engine);
    object = GameObject::Create("Thing");
    rect = object->AddComponent<RectTransform>();
  }
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;
};

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// The points can be worked out by hand: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and OutCubic
// at 0.5 is 1 - 0.5 * 0.5 * 0.5 = 0.875.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},         {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::OutCubic, 0.5f, 0.875f},     {Ease::OutBack, 1.f, 1.f},            {Ease::OutFlash, 0.f, 0.f},
    {Ease::OutFlash, 1.f, 1.f},         {Ease::OutFlash, 1.f / 6, 1.f},       {Ease::OutBounce, 1.f, 1.f},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, HitsItsCheckpoints) {
  const EaseCase& c = GetParam();
  // The enum's number indexes kEaseNames, so the names must stay in the order of the Ease values
  // for a failure to name the right curve.
  EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << kEaseNames[static_cast<int>(c.ease)] << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(Cases, EaseTable, ::testing::ValuesIn(kEaseCases));

TEST(EaseShape, FlashSwingsBackTowardsTheStartBeforeEnding) {
  // Between reaching the end (t = 1/6) and reaching it again (t = 1/2) it falls back.
  EXPECT_LT(EaseValue(Ease::OutFlash, 1.f / 3), 0.7f);
  // OutBack overshoots: at 0.7 it is already past the end value, though by less than 0.2, and the
  // table has it back at 1 when it ends.
  EXPECT_LT(EaseValue(Ease::OutBack, 0.7f), 1.2f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.f);
}

TEST_F(TweenTest, MovesOverItsDurationAtFixedFramesAndCompletesOnce) {
  int completions = 0;
  auto tween = TweenAnchorPosX(rect, 100, 1.f);
  tween->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
  Frames(30);
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 1e-3f);
  EXPECT_TRUE(tween->IsActive());
  Frames(30);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 100);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(completions, 1);
  // Steps on past the end to show that a finished tween does not complete a second time.
  Frames(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  auto tween = TweenAnchorPosX(rect, 100, 1.f);
  EXPECT_EQ(tween->GetEase(), Ease::OutQuad);
  Frames(30);
  EXPECT_NEAR(rect->anchoredPosition.x, 75, 1e-2f);
}

TEST_F(TweenTest, PunchSwingsAndReturnsExactlyToItsStart) {
  object->localScale = {1.5f, 1.5f, 1};
  PunchScale(object, {0.4f, 0.4f, 0}, 0.5f, 10, 1);
  float largest = 0;
  bool wentBelow = false;
  // The punch lasts 30 frames, so this watches the first 29 for a swing to either side of 1.5. The
  // step after the loop is the last one and must restore the start exactly, not nearly.
  for (int i = 0; i < 29; ++i) {
    engine->Step();
    largest = std::max(largest, object->localScale.x);
    wentBelow = wentBelow || object->localScale.x < 1.5f - 0.05f;
  }
  EXPECT_GT(largest, 1.5f + 0.2f);
  EXPECT_TRUE(wentBelow);
  engine->Step();
  EXPECT_EQ(object->localScale, (Vector3{1.5f, 1.5f, 1}));
}

TEST_F(TweenTest, ShakeWithFadeOutEndsAtItsStart) {
  for (auto mode : {ShakeRandomnessMode::Full, ShakeRandomnessMode::Harmonic}) {
    object->localScale = {1, 1, 1};
    auto tween = ShakeScale(object, 0.5f, 0.3f, 10, 90, true, mode);
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
      engine->Step();
      moved = moved || object->localScale.x != 1.f;
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(object->localScale, (Vector3{1, 1, 1}));
  }
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
  auto tween = TweenAnchorPosX(rect, 60, 0.5f);
  // Two loops of 30 frames: the first ends at 60, the second runs back through 30 at frame 45 and
  // reaches 0 at frame 60.
  tween->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
  Frames(30);
  EXPECT_NEAR(rect->anchoredPosition.x, 60, 1e-3f);
  Frames(15);
  EXPECT_NEAR(rect->anchoredPosition.x, 30, 1e-3f);
  Frames(15);
  EXPECT_NEAR(rect->anchoredPosition.x, 0, 1e-3f);
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, EndlessRestartLoopsKeepGoing) {
  auto tween = TweenAnchorPosX(rect, 60, 0.5f);
  tween->SetEase(Ease::Linear)->SetLoops(-1);
  // Seven whole loops and half of the eighth, so the value is half of 60.
  Frames(30 * 7 + 15);
  EXPECT_NEAR(rect->anchoredPosition.x, 30, 1e-2f);
  EXPECT_TRUE(tween->IsActive());
}

TEST_F(TweenTest, SnappingRoundsToWholeUnits) {
  auto tween = TweenAnchorPosX(rect, 10, 1.f);
  tween->SetEase(Ease::Linear)->SetSnapping(true);
  Frames(20);  // 3.33 -> 3
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 3);
}

TEST_F(TweenTest, SequenceRunsTweensAndCallbacksInOrder) {
  std::vector<std::string> events;
  auto seq = Sequence::Create();
  seq->AppendCallback([&] { events.push_back("start@" + std::to_string(Time::frameCount)); });
  seq->Append(TweenAnchorPosX(rect, 100, 0.5f)->SetEase(Ease::Linear));
  seq->AppendCallback([&] { events.push_back("moved@" + std::to_string(Time::frameCount)); });
  seq->AppendInterval(0.5f);
  seq->AppendCallback([&] { events.push_back("waited@" + std::to_string(Time::frameCount)); });
  seq->Append(TweenAnchorPosX(rect, 0, 0.5f)->SetEase(Ease::Linear));
  seq->OnComplete([&] { events.push_back("done@" + std::to_string(Time::frameCount)); });
  EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
  Frames(15);
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 1e-3f);
  // Frame 75 is 15 frames into the second move. That tween was made while x was still 0; had it
  // taken its start then, x would be 0 here and not 50.
  Frames(60);
  // The second move took its start value (100) when the sequence reached it.
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 1e-3f);
  Frames(15);
  EXPECT_EQ(events, (std::vector<std::string>{"start@1", "moved@30", "waited@60", "done@90"}));
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0);
}

TEST_F(TweenTest, KillLeavesTheValueWhereItStands) {
  int completions = 0;
  auto tween = TweenAnchorPosX(rect, 100, 1.f);
  tween->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
  Frames(30);
  EXPECT_EQ(KillTweensOf(object), 1);  // the owner of the tweened rect counts too
  Frames(30);
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 1e-3f);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(completions, 0);

  // Starts from the 50 left by the killed tween. Kill(true) jumps to the end value and runs the
  // completion callback at once, with no frame stepped.
  auto again = TweenAnchorPosX(rect, 0, 1.f)->OnComplete([&] { ++completions; });
  again->Kill(true);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0);
  EXPECT_EQ(completions, 1);
}

// Killing one object's tweens finds exactly its own, wherever they are (held
// by a sequence, tied to one of its components, retargeted away), and completes
// them in the order they were made.
TEST_F(TweenTest, KillTweensOfFindsExactlyTheTargetsTweensInOrder) {
  GameObject* other = GameObject::Create("Other");
  std::vector<std::string> done;
  auto note = [&](const char* what) { return [&done, what] { done.push_back(what); }; };
  TweenScale(object, 2.f, 1.f)->OnComplete(note("scale"));
  TweenScale(other, 2.f, 1.f)->OnComplete(note("other"));
  auto seq = Sequence::Create();
  seq->Append(TweenAnchorPosX(rect, 10, 1.f)->OnComplete(note("in sequence")));
  // SetTarget hands this tween over to the other object, which is why the last check finds two
  // there: "other" and "moved away".
  TweenScale(object, 3.f, 1.f)->OnComplete(note("moved away"))->SetTarget(other);
  TweenAnchorPosX(rect, 20, 1.f)->OnComplete(note("component"));
  TweenScale(object, 1.f, 0.1f)->OnComplete(note("finished"));
  Frames(12);  // the short one has finished and left the list
  // Forgets the completion of the short tween, so the list below holds just what the kill
  // completes.
  done.clear();
  EXPECT_EQ(KillTweensOf(object, true), 3);
  EXPECT_EQ(done, (std::vector<std::string>{"scale", "in sequence", "component"}));
  EXPECT_EQ(KillTweensOf(object), 0);
  EXPECT_EQ(KillTweensOf(other), 2);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
  int completions = 0;
  auto tween = TweenScale(object, 2.f, 1.f)->OnComplete([&] { ++completions; });
  Frames(10);
  GameObject::Destroy(object);
  // With the 10 frames before, this passes the tween's 60-frame duration, so a tween that outlived
  // its object would have completed by now.
  Frames(60);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(TweenSystem::ActiveCount(), 0u);
}

TEST_F(TweenTest, ColourAndMixerTweensStepTheirValues) {
  std::vector<Color> steps;
  TweenColor({0, 0, 0, 1}, {1, 1, 1, 1}, 0.1f, [&](Color c) { steps.push_back(c); })->SetEase(Ease::Linear);
  AudioMixer& mixer = AudioMixer::Main();
  // The main mixer is shared, so it is reset here to start the volume at 0 dB, halfway to -20
  // being -10, and again at the end so the change does not linger.
  mixer.Reset();
  TweenMixerFloat(mixer, "Music Volume", -20.f, 0.5f)->SetEase(Ease::Linear);
  Frames(15);
  float db = 0;
  ASSERT_TRUE(mixer.GetFloat("Music Volume", db));
  EXPECT_NEAR(db, -10.f, 1e-3f);
  Frames(15);
  ASSERT_TRUE(mixer.GetFloat("Music Volume", db));
  EXPECT_FLOAT_EQ(db, -20.f);
  // A duration of 0.1 seconds is 6 frames with one call each, the last carrying the end colour.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_FLOAT_EQ(steps.back().r, 1.f);
  EXPECT_FALSE(TweenMixerFloat(mixer, "No Such Volume", 0, 1)->IsActive());
  mixer.Reset();
}

TEST_F(TweenTest, PathFollowsTheBezierAndLoops) {
  object->localPosition = {0, 0, 3};
  // One segment from (0,0) to (10,0), bulging up.
  auto tween = TweenPath(object, {{10, 0}, {0, 5}, {10, 5}}, 1.f);
  // The points are the segment's end and then its two control points, with the object's position
  // as the start. Halfway, the weights are 1/8, 3/8, 3/8 and 1/8: x is 3/8 * 10 + 1/8 * 10 = 5 and
  // y is 3/8 * 5 + 3/8 * 5 = 3.75. The points carry no depth, so z keeps its 3.
  tween->SetEase(Ease::Linear)->SetLoops(-1);
  Frames(30);
  EXPECT_NEAR(object->Position().x, 5, 0.05f);
  EXPECT_NEAR(object->Position().y, 3.75f, 0.05f);
  EXPECT_FLOAT_EQ(object->Position().z, 3);
  // One whole loop later the object is back at the same midpoint.
  Frames(60);
  EXPECT_NEAR(object->Position().x, 5, 0.05f);
  EXPECT_TRUE(tween->IsActive());
}

}  // namespace
