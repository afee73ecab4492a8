// What the child sees and hears after each action on a part: a snap clicks and
// bounces, a part that does not fit says a soft "no" and eases off the house, an
// erased part puffs away, and every control answers its press with a sound.
#include <cmath>

#include "ManipulationFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/manipulation/Feedback.h"

namespace manipulation_test {
namespace {

// Counts the clips played since the record was last cleared. A clip matches when its name contains
// the given text, so a short word such as "No" also counts longer names that include it.
int Played(const char* clip) {
  int count = 0;
  for (const auto& played : engine::AudioSystem::Played())
    if (played.clip.find(clip) != std::string::npos) ++count;
  return count;
}

class FeedbackTest : public ManipulationTest {
 public:
  void SetUp() override {
    ManipulationTest::SetUp();
    // Uses Instance directly, so the base SetUp has to run first.
    game::SoundManager::Instance->LoadDefaultClips();
  }
};

// The bounce must be visible, more than 4 percent away from full size at its peak, and must end
// within 40 frames at the size the part had before.
TEST_F(FeedbackTest, ASnapClicksAndBouncesBackToItsOwnSize) {
  GameObject* roof = MakePart("Bungalow_Roof_Metal", "Roof", {6, -3, -3});
  DragPart(roof, roofBase->Position().XY() + Vector2{1, 0});
  ASSERT_EQ(roof->Parent(), roofBase);
  EXPECT_EQ(Played("Snap"), 1);
  EXPECT_EQ(Played("No"), 0);
  float widest = 0;
  for (int frame = 0; frame < 40; ++frame) {
    // Measured before each step and in both directions, so shrinking counts as much as growing.
    widest = std::max(widest, std::abs(roof->localScale.x - 1));
    engine->Step();
  }
  EXPECT_GT(widest, 0.04f);
  EXPECT_NEAR(roof->localScale.x, 1, 1e-4);
  EXPECT_NEAR(roof->localScale.y, 1, 1e-4);
}

// Both drops lie inside the snap range but have the wrong style. The first has no direction to
// ease off in, being right on the anchor, and must still end at the same distance as the second,
// which starts 1.3 away.
TEST_F(FeedbackTest, APartThatDoesNotFitWobblesAndEasesOffTheHouse) {
  struct Case {
    const char* label;
    const char* name;
    const char* tag;
    Vector2 offset;  // dropped this far from its anchor
  };
  const Case cases[] = {
      {"a barn roof, right on the anchor", "Barn_Roof_Red", "Roof", {0, 0}},
      {"a cottage wall, a little to the side", "Cottage_Plain_1", "Wall", {1.2f, -0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The record adds up over the cases, and each case expects exactly one "No".
    engine::AudioSystem::ClearPlayed();
    GameObject* anchor = std::string(c.tag) == "Roof" ? roofBase : wallBase;
    GameObject* part = MakePart(c.name, c.tag, {6, -3, -2});
    engine::LogCapture log;
    DragPart(part, anchor->Position().XY() + c.offset);
    EXPECT_EQ(log.Count(game::DragController::kWrongStyleLine), 1u);
    EXPECT_EQ(Played("No"), 1);
    float turned = 0;
    for (int frame = 0; frame < 70; ++frame) {
      turned = std::max(turned, std::abs(part->localAngle));
      engine->Step();
    }
    EXPECT_GT(turned, 2.f) << "it wobbles";
    EXPECT_EQ(part->localAngle, 0);
    EXPECT_EQ(part->Parent(), gameScene);
    const Vector2 apart = part->Position().XY() - anchor->Position().XY();
    // One unit beyond the snap radius, so the part comes to rest clearly outside the range.
    EXPECT_NEAR(apart.Length(), game::DragController::kSnapRadius + 1, 1e-3) << "it sits off the house";
    EXPECT_FLOAT_EQ(part->Position().z, -2);
    // Removed before the next case, so that no earlier part lies in the way.
    GameObject::Destroy(part);
    engine->Step();
  }
}

TEST_F(FeedbackTest, TouchesOfTheInterfaceAfterASnapNeitherClickNorGrowThePart) {
  GameObject* roof = MakePart("Bungalow_Roof_Metal", "Roof", {6, -3, -3});
  DragPart(roof, roofBase->Position().XY() + Vector2{1, 0});
  ASSERT_EQ(roof->Parent(), roofBase);
  // Touches on the button in the screen's top-left corner, some while the bounce still plays.
  for (int touch = 0; touch < 20; ++touch) {
    Down({-8, 4});
    Frames(touch % 3);
    Up({-8, 4});
  }
  Seconds(game::feedback::kBounceSeconds + 0.1f);
  EXPECT_EQ(Played("Snap"), 1);
  EXPECT_EQ(roof->localScale, Vector3(1, 1, 1));
  EXPECT_EQ(roof->Position(), roofBase->Position());
}

// A motion cut short by the next action, or by a save, leaves the part as it
// would have come to rest: nothing of a bounce, wobble or fade is kept.
TEST_F(FeedbackTest, AMotionCutShortLeavesThePartAtRest) {
  struct Case {
    const char* label;
    const char* name;
    const char* tag;
    Vector2 offset;      // dropped this far from its anchor
    bool againMidway;    // picked up and dropped the same way while it still moves
  };
  const Case cases[] = {
      {"a snap, saved mid-bounce", "Bungalow_Roof_Metal", "Roof", {1, 0}, false},
      {"a snap again mid-bounce", "Bungalow_Roof_Metal", "Roof", {1, 0}, true},
      {"a wrong roof, saved mid-wobble", "Barn_Roof_Red", "Roof", {0.5f, 0}, false},
      {"a wrong wall dropped again mid-wobble", "Cottage_Plain_1", "Wall", {0.5f, -0.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject* anchor = std::string(c.tag) == "Roof" ? roofBase : wallBase;
    GameObject* part = MakePart(c.name, c.tag, {6, -3, -2});
    Frames(20);  // its pop-in is over
    DragPart(part, anchor->Position().XY() + c.offset);
    Frames(5);
    if (c.againMidway) {
      DragPart(part, anchor->Position().XY() + c.offset);
      Frames(5);
    }
    game::feedback::Settle(part);
    EXPECT_EQ(part->localScale, Vector3(1, 1, 1));
    EXPECT_EQ(part->localAngle, 0);
    const Vector3 rest = part->Position();
    Seconds(2);
    EXPECT_EQ(part->Position(), rest) << "nothing moves it on";
    EXPECT_EQ(part->localScale, Vector3(1, 1, 1));
    EXPECT_EQ(part->localAngle, 0);
    GameObject::Destroy(part);
    engine->Step();
  }
}

// With isUndo set, touching the part erases it before the finger lifts. The puff is a separate
// object at the top of the scene, so it can outlive the part and then remove itself.
TEST_F(FeedbackTest, AnErasedPartIsGoneAtOnceAndPuffsAway) {
  subscriber->isUndo = true;
  engine::Ref<GameObject> part = MakePart("Door_Red", "Door", {2, -2, -1});
  Down({2, -2});
  EXPECT_FALSE(part);
  Up({2, -2});
  EXPECT_EQ(world().FindWithTag("Door"), nullptr);
  engine::Ref<GameObject> puff(world().FindByPath("/Puff"));
  ASSERT_TRUE(puff);
  ASSERT_NE(puff->Child(0), nullptr);
  EXPECT_NE(puff->Child(0)->GetComponent<engine::SpriteRenderer>(), nullptr);
  EXPECT_EQ(puff->Child(0)->GetComponent<engine::PolygonCollider2D>(), nullptr) << "nothing to touch or save";
  Seconds(game::feedback::kPuffSeconds + 0.1f);
  EXPECT_FALSE(puff);
}

// The general "Press" sound stands in only when a control plays nothing itself. The quiet button
// brings the count to 1, the loud one plays "Button" and leaves it there, the toggle makes it 2,
// and the disabled button adds nothing. The steps in between put each press in a frame of its own.
TEST_F(FeedbackTest, EveryPressSoundsOnceEvenWhenTheControlMakesNoSoundOfItsOwn) {
  GameObject* quiet = GameObject::Create("Quiet", uiButton);
  auto* button = quiet->AddComponent<engine::ui::Button>();
  GameObject* loud = GameObject::Create("Loud", uiButton);
  auto* own = loud->AddComponent<engine::ui::Button>();
  own->onClick.AddListener([] { game::SoundManager::Instance->ButtonSound(1); });
  GameObject* flip = GameObject::Create("Flip", uiButton);
  auto* toggle = flip->AddComponent<engine::ui::Toggle>();
  engine->Step();

  button->OnPointerClick({});
  EXPECT_EQ(Played("Press"), 1);
  engine->Step();
  own->OnPointerClick({});
  EXPECT_EQ(Played("Press"), 1) << "the button's own sound is enough";
  EXPECT_EQ(Played("Button"), 1);
  engine->Step();
  toggle->OnPointerClick({});
  EXPECT_EQ(Played("Press"), 2);
  // A control that cannot be pressed stays quiet.
  engine->Step();
  button->interactable = false;
  button->OnPointerClick({});
  EXPECT_EQ(Played("Press"), 2);
}

}  // namespace
}  // namespace manipulation_test
