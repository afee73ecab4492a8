// The garden tools on a selected decoration, and erase mode.

#include <functional>
#include <ostream>

#include "tests/game/manipulation/ManipulationFixture.h"

namespace manipulation_test {
namespace {

using engine::SpriteRenderer;

// Garden tools ------------------------------------------------------------------------------

class ToolsTest : public ManipulationTest {
 public:
  // The base SetUp deletes the "tutorial" key and builds the scene, so the key is set and the
  // flower made only after it. A finger that lands and lifts at the flower's centre without moving
  // selects it. A failed ASSERT here keeps the test body from running, so every test below can
  // rely on a selected flower at scale one, angle 0 and order 7.
  void SetUp() override {
    ManipulationTest::SetUp();
    engine::Prefs::SetInt("tutorial", 1);
    flower = MakePart("Flower", "Garden", {2, -2, -1}, 7);
    Down({2, -2});
    Up({2, -2});
    Seconds(0.5f);  // shake over, selected
    ASSERT_EQ(controller->selectedGardenObject.Get(), flower);
  }
  GameObject* flower = nullptr;
};

// One row of the limit table: `press` is called `presses` times, then `read` takes a single number
// off the flower. Every reader returns float so that scale, angle and sorting order can share the
// `expected` column.
struct ToolCase {
  const char* label;
  std::function<void(game::DragController&)> press;
  int presses;
  std::function<float(GameObject&)> read;
  float expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failing
// case would be shown as raw bytes.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.label; }

// WithParamInterface adds only the parameter access. TestWithParam would bring in a second
// testing::Test base beside the one ToolsTest already has.
class ToolLimitTest : public ToolsTest, public ::testing::WithParamInterface<ToolCase> {};

float ScaleX(GameObject& o) { return o.localScale.x; }
float ScaleY(GameObject& o) { return o.localScale.y; }
float Angle(GameObject& o) { return o.localAngle; }
float Order(GameObject& o) { return static_cast<float>(o.GetComponent<SpriteRenderer>()->sortingOrder); }

TEST_P(ToolLimitTest, StepsStopAtTheirLimits) {
  const ToolCase& c = GetParam();
  // More presses than are needed to reach the limit prove that it holds: five forward presses from
  // order 7 end at 10, and twelve back end at -2.
  for (int i = 0; i < c.presses; ++i) {
    c.press(*controller);
    Seconds(0.2f);  // each press's shake plays out
  }
  EXPECT_EQ(c.read(*flower), c.expected);  // exact single-precision results
  // Growing and shrinking act on x and y only, and no shake may leave a trace on z.
  EXPECT_EQ(flower->localScale.z, 1.f);
}

// A turn is 15 degrees, so 24 presses give 360 and two the other way give -30: the angle is
// neither wrapped to 0 nor kept positive. 1.3000001f and 0.29999992f are not the floats nearest to
// 1.3 and 0.3; they pin the rounding that repeated steps build up. The labels become test names
// and have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Presses, ToolLimitTest,
    ::testing::Values(ToolCase{"GrowFourTimes", [](auto& d) { d.Scale(true); }, 4, ScaleX, 1.3000001f},
                      ToolCase{"GrowFourTimesY", [](auto& d) { d.Scale(true); }, 4, ScaleY, 1.3000001f},
                      ToolCase{"ShrinkEightTimes", [](auto& d) { d.Scale(false); }, 8, ScaleX, 0.29999992f},
                      ToolCase{"ForwardFiveTimes", [](auto& d) { d.Layer(true); }, 5, Order, 10.f},
                      ToolCase{"BackTwelveTimes", [](auto& d) { d.Layer(false); }, 12, Order, -2.f},
                      ToolCase{"TurnPositiveFullCircle", [](auto& d) { d.Rotate(true); }, 24, Angle, 360.f},
                      ToolCase{"TurnNegativeTwice", [](auto& d) { d.Rotate(false); }, 2, Angle, -30.f}),
    [](const auto& info) { return std::string(info.param.label); });

// The shake shows as a change of localScale, so a scale still at exactly one after three frames
// means that none was started.
TEST_F(ToolsTest, ToolAtItsLimitDoesNotEvenShake) {
  flower->GetComponent<SpriteRenderer>()->sortingOrder = 10;
  controller->Layer(true);
  Frames(3);
  EXPECT_EQ(flower->localScale, Vector3::One());
  EXPECT_EQ(flower->GetComponent<SpriteRenderer>()->sortingOrder, 10);

  controller->Layer(false);  // a step that changes something does shake
  Frames(3);
  EXPECT_NE(flower->localScale, Vector3::One());
}

// Presses two frames apart, about 0.03 s, land while the previous shake is still bending the
// scale. A shake that put back the scale it found at its start would lose a step; three steps of
// 0.1 must reach 1.3.
TEST_F(ToolsTest, QuickPressesStillAddUp) {
  for (int i = 0; i < 3; ++i) {
    controller->Scale(true);
    Frames(2);  // well inside the 0.1 s shake
  }
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(flower->localScale.x, 1.3f);
  EXPECT_FLOAT_EQ(flower->localScale.y, 1.3f);
}

// A tap on a part that is not a garden decoration clears the selection. The door covers x from -4
// to -2 and the flower 1 to 3, so the tap cannot hit both.
TEST_F(ToolsTest, ToolsDoNothingOnceTheSelectionIsCleared) {
  MakePart("Door_Red", "Door", {-3, -2, -1});
  Seconds(0.5f);
  Down({-3, -2});
  Up({-3, -2});
  ASSERT_FALSE(controller->selectedGardenObject);
  controller->Scale(true);
  controller->Rotate(true);
  controller->Layer(true);
  Seconds(0.3f);
  EXPECT_EQ(flower->localScale, Vector3::One());
  EXPECT_EQ(flower->localAngle, 0.f);
  EXPECT_EQ(flower->GetComponent<SpriteRenderer>()->sortingOrder, 7);
}

// The flower is destroyed directly, without a touch that could clear the selection first. The
// tools then have to cope with a selection whose object is gone.
TEST_F(ToolsTest, ToolsAfterTheSelectionWasErasedDoNothing) {
  GameObject::Destroy(flower);
  engine->Step();
  controller->Scale(true);
  controller->Rotate(false);
  controller->Layer(false);
  EXPECT_FALSE(controller->selectedGardenObject);
}

// Erases two parts in turn: the door, which must leave the selection and the panel alone, then the
// flower, which must clear both.
TEST_F(ToolsTest, ErasingTheSelectedDecorationTakesTheToolsWithIt) {
  ASSERT_TRUE(panel->ActiveSelf());
  engine::Ref<GameObject> door = MakePart("Door_Red", "Door", {-3, -2, -1});
  subscriber->isUndo = true;
  Seconds(0.5f);
  Down({-3, -2});
  Up({-3, -2});
  ASSERT_FALSE(door);
  EXPECT_TRUE(panel->ActiveSelf()) << "another part went; the decoration is still selected";
  EXPECT_EQ(controller->selectedGardenObject.Get(), flower);

  Seconds(0.5f);
  Down({2, -2});
  Up({2, -2});
  EXPECT_FALSE(controller->selectedGardenObject);
  EXPECT_FALSE(panel->ActiveSelf());
}

// Erase mode --------------------------------------------------------------------------------

class EraseTest : public ManipulationTest {
 public:
  // The subscriber exists only once the base SetUp has built the scene, so erase mode is switched
  // on after it.
  void SetUp() override {
    ManipulationTest::SetUp();
    subscriber->isUndo = true;
  }
};

TEST_F(EraseTest, SingleTapErasesThePartAndPlaysTheEraseSoundOnce) {
  // A Ref turns false when its object is destroyed, whereas a plain pointer would be left dangling
  // and could not be tested.
  engine::Ref<GameObject> part = MakePart("Door_Red", "Door", {2, -2, -1});
  Down({2, -2});
  EXPECT_FALSE(part);  // gone as the finger lands
  Up({2, -2});
  EXPECT_EQ(EraseSoundsPlayed(), 1);
}

// Both parts lie at the same spot, so the first tap takes the upper one (order 3) and the second
// lands on the lower (order 1). The ASSERT makes sure the engine counted a double tap; otherwise
// the lower part's survival would prove nothing.
TEST_F(EraseTest, SecondTapOfADoubleTapErasesNothing) {
  engine::Ref<GameObject> top = MakePart("Door_Red", "Door", {2, -2, -1}, 3);
  engine::Ref<GameObject> under = MakePart("Window_Round", "Window", {2, -2, -1}, 1);
  Down({2, -2});
  Up({2, -2});
  Down({2, -2});
  ASSERT_EQ(engine::Input::GetTouch(0).tapCount, 2);
  Up({2, -2});
  EXPECT_FALSE(top);
  EXPECT_TRUE(under);
  EXPECT_EQ(EraseSoundsPlayed(), 1);
}

// The part covers x from 1 to 3. The finger lands at 6, passes 4 and comes over the part only at
// 2, so what counts is where it lands.
TEST_F(EraseTest, SlideFromEmptySpaceOntoAPartErasesNothing) {
  engine::Ref<GameObject> part = MakePart("Door_Red", "Door", {2, -2, -1});
  Down({6, -2});
  Move({4, -2});
  Move({2, -2});
  Up({2, -2});
  EXPECT_TRUE(part);
  EXPECT_FALSE(controller->isDragged);
  EXPECT_EQ(EraseSoundsPlayed(), 0);
}

// The tree has a collider but no Draggable. The door at (-8, 4) is on screen 16 pixels from the
// left edge and 18 below the top, which the 200-pixel button covers.
TEST_F(EraseTest, TapsOnUiOrOnObjectsWithoutMarkerEraseNothing) {
  auto* scenery = GameObject::Create("Tree", gameScene);
  scenery->localPosition = {-3, -2, 0};
  auto* collider = scenery->AddComponent<engine::PolygonCollider2D>();
  collider->SetPathCount(1);
  collider->SetPath(0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  engine::Ref<GameObject> tree = scenery;
  engine::Ref<GameObject> part = MakePart("Door_Red", "Door", {-8, 4, -1});  // behind the button
  engine::Physics2D::SyncTransforms();

  Down({-3, -2});
  Up({-3, -2});
  Seconds(1);
  Down({-8, 4});
  Up({-8, 4});
  EXPECT_TRUE(tree);
  EXPECT_TRUE(part);
  EXPECT_EQ(EraseSoundsPlayed(), 0);
}

// The picker is a root object and not a child of the door, so destroying the door alone would
// leave it behind.
TEST_F(EraseTest, ErasingTakesTheRememberedPickerWithIt) {
  auto* picker = GameObject::Create("Door_Red_picker");
  picker->tag = "Picker";
  engine::Ref<GameObject> pickerRef = picker;
  MakePart("Door_Red", "Door", {2, -2, -1});
  Down({2, -2});
  Up({2, -2});
  EXPECT_FALSE(pickerRef);
}

// The mode is read anew for each touch. After the switch, a move of half a unit, 9 pixels, is
// enough to start a drag.
TEST_F(EraseTest, BackInNormalModeTheNextTouchDragsAgain) {
  GameObject* part = MakePart("Door_Red", "Door", {2, -2, -1});
  Down({6, 3});
  Up({6, 3});
  subscriber->isUndo = false;
  Seconds(1);
  Down({2, -2});
  Move({2.5f, -2});
  EXPECT_TRUE(controller->isDragged);
  EXPECT_EQ(controller->draggedObj.Get(), part);
}

}  // namespace
}  // namespace manipulation_test
