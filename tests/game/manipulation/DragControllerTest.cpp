// Pick-up, carry, drop, snapping, double-tap recolour and garden selection,
// played with fed fingers through the build controller's per-frame step.

#include <ostream>

#include "tests/game/manipulation/ManipulationFixture.h"

namespace manipulation_test {
namespace {

using engine::Color;
using engine::SpriteMaterial;
using engine::SpriteRenderer;

// Snapping ----------------------------------------------------------------------------

struct SnapCase {
  const char* label;
  const char* partName;
  const char* tag;
  game::HouseType style;
  Vector2 dropOffset;  // from the part's anchor, in the plane
  float depth;
  // Needs both a distance below 3 in the plane and the style's name inside the part's name.
  bool snaps;
  // True only for a part that is in range but of another style; out of range the style does not
  // matter.
  bool logsWrongStyle;
};

// GoogleTest finds this by its name and signature and prints the label in failure messages, where
// it would otherwise dump the struct's raw bytes.
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.label; }

class SnapTest : public ManipulationTest, public ::testing::WithParamInterface<SnapCase> {
 public:
  // Lets each case choose the style of the house that the part is dropped on.
  game::HouseType BaseStyle() const override { return GetParam().style; }
};

// Drops one part at a chosen offset from its anchor and checks the whole outcome: parent,
// position, base tag and log line. The base tag follows the kind of part dragged, whether or not
// it snaps.
TEST_P(SnapTest, DroppedPartSnapsOnlyWhenCloseAndOfTheBaseStyle) {
  const SnapCase& c = GetParam();
  const bool isRoof = std::string(c.tag) == "Roof";
  GameObject* anchor = isRoof ? roofBase : wallBase;
  // Starts well away from the anchors, so any snap comes from the drop and not from where the part
  // was made.
  GameObject* part = MakePart(c.partName, c.tag, {6, -3, c.depth});
  const Vector2 target = anchor->Position().XY() + c.dropOffset;
  engine::LogCapture log;

  DragPart(part, target);

  EXPECT_EQ(controller->currentbaseTag, isRoof ? "RoofBase" : "WallBase");
  EXPECT_FALSE(controller->isDragged);
  if (c.snaps) {
    // Snapping makes the part a child of the anchor at local zero, so it takes the anchor's depth
    // as well and loses its own.
    EXPECT_EQ(part->Parent(), anchor);
    EXPECT_EQ(part->localPosition, Vector3(0, 0, 0));
    EXPECT_EQ(part->Position(), anchor->Position());
  } else {
    EXPECT_EQ(part->Parent(), gameScene);
    // Read straight after the drop. A part of the wrong style is still where the finger left it
    // here; easing off the house takes further frames.
    EXPECT_NEAR(part->Position().x, target.x, 1e-4f);
    EXPECT_NEAR(part->Position().y, target.y, 1e-4f);
    EXPECT_FLOAT_EQ(part->Position().z, c.depth);
  }
  EXPECT_EQ(log.Count("Not the right one."), c.logsWrongStyle ? 1u : 0u);
}

// The range is strict and flat: 2.9 snaps and 3 does not, the diagonal {2, 2} is 2.83 away and
// snaps, and a depth of 40 changes nothing. The style may stand anywhere in the name but must
// match in case, so "bungalow" is refused. At distance 3 a wrong style logs nothing, since the
// part is out of range first.
INSTANTIATE_TEST_SUITE_P(
    Drops, SnapTest,
    ::testing::Values(
        SnapCase{"RoofAt2_9", "Bungalow_Roof_Metal", "Roof", game::HouseType::Bungalow, {2.9f, 0}, -3, true, false},
        SnapCase{"RoofAtExactly3", "Bungalow_Roof_Metal", "Roof", game::HouseType::Bungalow, {3, 0}, -3, false, false},
        SnapCase{"RoofDiagonalInside", "Bungalow_Roof_Metal", "Roof", game::HouseType::Bungalow, {2, 2}, -3, true,
                 false},
        SnapCase{"RoofFarInDepth", "Bungalow_Roof_Metal", "Roof", game::HouseType::Bungalow, {0, -2.9f}, 40, true,
                 false},
        SnapCase{"WallAt2_9", "Bungalow_Plain_Zorvanta_20221003", "Wall", game::HouseType::Bungalow, {0, -2.9f}, -2,
                 true, false},
        SnapCase{"RoofOnBarn", "Bungalow_Roof_Metal", "Roof", game::HouseType::Barn, {1, 0}, -3, false, true},
        SnapCase{"LowerCaseStyle", "bungalow_Roof_Metal", "Roof", game::HouseType::Bungalow, {1, 0}, -3, false, true},
        SnapCase{"StyleInsideName", "Roof_TwoStory_Red", "Roof", game::HouseType::TwoStory, {1, 0}, -3, true, false},
        SnapCase{"WrongStyleOutOfRange", "Barn_Roof", "Roof", game::HouseType::Bungalow, {3, 0}, -3, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

// The drop point is inside the roof anchor's range, but a wall is measured against the wall anchor
// only. Picking whichever anchor is nearest would break this.
TEST_F(ManipulationTest, WallNeverSnapsToTheRoofAnchor) {
  GameObject* wall = MakePart("Bungalow_Plain", "Wall", {6, -3, -2});
  const Vector2 nearRoofOnly = roofBase->Position().XY() + Vector2{2, 1};  // 2.24 from it, 4.47 from the wall's
  DragPart(wall, nearRoofOnly);
  EXPECT_EQ(wall->Parent(), gameScene);
  EXPECT_EQ(controller->currentbaseTag, "WallBase");
}

// The base tag keeps its value from the roof drag, because dragging a garden part does not set it.
// The drop must therefore go by the dragged part's own tag; trusting the leftover "RoofBase" would
// snap the flower, which is dropped right on that anchor.
TEST_F(ManipulationTest, GardenNeverSnapsEvenAfterARoofDrag) {
  GameObject* roof = MakePart("Bungalow_Roof_Metal", "Roof", {6, -3, -3});
  GameObject* flower = MakePart("Bungalow_Flower", "Garden", {-4, -3, -1}, 7);
  DragPart(roof, {6, 1});
  // Without this leftover tag the rest of the test would prove nothing.
  ASSERT_EQ(controller->currentbaseTag, "RoofBase");
  engine::LogCapture log;

  DragPart(flower, roofBase->Position().XY());

  EXPECT_EQ(controller->currentbaseTag, "RoofBase");
  EXPECT_EQ(controller->draggedObjTag, "Garden");
  EXPECT_EQ(flower->Parent(), gameScene);
  EXPECT_NEAR(flower->Position().x, roofBase->Position().x, 1e-4f);
  EXPECT_EQ(log.Count("Not the right one."), 0u);
}

// Carrying a snapped part away does not give it back to the scene: it remains the anchor's child
// at a non-zero local position. Dropping it again at {-2, 1}, 2.24 from the anchor, puts it back
// in place.
TEST_F(ManipulationTest, SnappedPartStaysOnItsAnchorWhenCarriedAwayAndBack) {
  GameObject* roof = MakePart("Bungalow_Roof_Metal", "Roof", {6, -3, -3});
  DragPart(roof, roofBase->Position().XY() + Vector2{1, 0});
  ASSERT_EQ(roof->Parent(), roofBase);

  DragPart(roof, {6, -3});
  EXPECT_EQ(roof->Parent(), roofBase);
  EXPECT_NEAR(roof->Position().x, 6, 1e-4f);

  DragPart(roof, roofBase->Position().XY() + Vector2{-2, 1});
  EXPECT_EQ(roof->Position(), roofBase->Position());
}

// Pick-up and carry -----------------------------------------------------------------------

TEST_F(ManipulationTest, TouchThatLiftsWithoutMovingNeverPicksUp) {
  // A pick-up needs a movement over the part. Holding still for several frames and lifting leaves
  // both the drag state and lastDragged untouched.
  GameObject* part = MakePart("Door_Red", "Door", {2, -2, -1});
  Down({2.3f, -2.2f});
  Frames(3);
  EXPECT_FALSE(controller->isDragged);
  Up({2.3f, -2.2f});
  EXPECT_FALSE(controller->isDragged);
  EXPECT_FALSE(controller->lastDragged);
  EXPECT_EQ(part->Position(), Vector3(2, -2, -1));
}

// The offset is the finger minus the part at the moment of pick-up: {2.5, -1.5} minus {2, -2} is
// {0.5, 0.5}. From then on the part sits at the finger minus that offset, so a finger at {0.5,
// 1.5} puts it at {0, 1}.
TEST_F(ManipulationTest, SlideFromEmptySpaceOntoPartPicksItUpWithTheOffsetThere) {
  GameObject* part = MakePart("Door_Red", "Door", {2, -2, -1});
  Down({6, -2});
  Move({4, -2});  // still on empty space
  EXPECT_FALSE(controller->isDragged);
  Move({2.5f, -1.5f});  // first movement over the part
  ASSERT_TRUE(controller->isDragged);
  EXPECT_EQ(controller->draggedObj.Get(), part);
  EXPECT_NEAR(controller->offset.x, 0.5f, 1e-4f);
  EXPECT_NEAR(controller->offset.y, 0.5f, 1e-4f);
  // The movement that picks the part up only records the offset, so the part does not jump to the
  // finger.
  EXPECT_EQ(part->Position(), Vector3(2, -2, -1));

  Move({0.5f, 1.5f});
  EXPECT_NEAR(part->Position().x, 0, 1e-4f);
  EXPECT_NEAR(part->Position().y, 1, 1e-4f);
  EXPECT_FLOAT_EQ(part->Position().z, -1);  // depth kept
  Up({0.5f, 1.5f});
  EXPECT_FALSE(controller->isDragged);
}

// The knob lies in front of the door and covers the touch, but carries no Draggable. The pick-up
// neither climbs to the knob's parent nor looks through to the door's own collider behind it.
TEST_F(ManipulationTest, ColliderOnAChildWithoutMarkerCannotPickUp) {
  GameObject* part = MakePart("Door_Red", "Door", {2, -2, -1});
  auto* knob = GameObject::Create("Knob", part);
  knob->localPosition = {0, 0, -0.5f};
  knob->AddComponent<SpriteRenderer>()->sortingOrder = 5;
  auto* collider = knob->AddComponent<engine::PolygonCollider2D>();
  collider->SetPathCount(1);
  collider->SetPath(0, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
  // Brings the new collider to its place before the touch, since no frame runs in between to do
  // so.
  engine::Physics2D::SyncTransforms();

  Down({2, -2});
  Move({2.2f, -2});
  EXPECT_FALSE(controller->isDragged);
}

// Reaching the UI counts as a drop at the part's last place, not at the finger. The roof was left
// 1 unit from its anchor and so snaps; had it followed the finger to the corner, it would have
// been far out of range.
TEST_F(ManipulationTest, TouchingUiWhileCarryingDropsAndSnapsAtOnce) {
  GameObject* roof = MakePart("Bungalow_Roof_Metal", "Roof", {6, -3, -3});
  Down({6, -3});
  Move({6.5f, -2.5f});
  Move({1.5f, 2.5f});  // the roof is now 1 unit right of its anchor
  ASSERT_TRUE(controller->isDragged);
  ASSERT_EQ(roof->Parent(), gameScene);

  Move({-8, 4});  // onto the button in the screen's top-left corner
  EXPECT_FALSE(controller->isDragged);
  EXPECT_EQ(roof->Parent(), roofBase);
  EXPECT_EQ(roof->Position(), roofBase->Position());
}

// The drag belongs to the finger that began it. After the second finger has come and gone, the
// first still carries the part with its 0.5 offset, from 3.5 to 3, and only its own lift ends the
// drag.
TEST_F(ManipulationTest, SecondFingerLiftingDoesNotEndTheDragByItself) {
  GameObject* part = MakePart("Door_Red", "Door", {2, -2, -1});
  Down({2, -2});
  Move({2.5f, -2});
  ASSERT_TRUE(controller->isDragged);
  Down({6, 3}, 1);
  Up({6, 3}, 1);
  EXPECT_TRUE(controller->isDragged);
  Move({3.5f, -2});
  EXPECT_NEAR(part->Position().x, 3, 1e-4f);
  Up({3.5f, -2});
  EXPECT_FALSE(controller->isDragged);
}

// Double-tap recolour ---------------------------------------------------------------------

struct RecolourCase {
  const char* label;
  // Compared with its exact case: "Colored" lets the child follow the part's new colour, "colored"
  // does not.
  const char* firstChildTag;
  bool childRecoloured;
};

void PrintTo(const RecolourCase& c, std::ostream* os) { *os << c.label; }

class RecolourTest : public ManipulationTest, public ::testing::WithParamInterface<RecolourCase> {};

// The part starts white and the chosen colour is red, so green falls from 1 to 0 and shows how far
// the fade has come. After half a second it must be in between, and after 1.1 seconds the colour
// must be exactly red, with no rounding left over.
TEST_P(RecolourTest, DoubleTapFadesToTheChosenColourOverOneSecond) {
  GameObject* part = MakePart("Window_Round", "Window", {2, -2, -1});
  auto* child = GameObject::Create("Frame", part);
  child->tag = GetParam().firstChildTag;
  auto* childSprite = child->AddComponent<SpriteRenderer>();
  // Blue is neither the start colour nor the target, so an untouched child can be told from a
  // recoloured one.
  childSprite->color = {0, 0, 1, 1};
  auto* sprite = part->GetComponent<SpriteRenderer>();

  Down({2, -2});
  Up({2, -2});
  Down({2, -2});  // tap count 2
  EXPECT_EQ(engine::Input::GetTouch(0).tapCount, 2);
  Seconds(0.5f);
  EXPECT_GT(sprite->color.g, 0.05f);  // on its way, not there
  EXPECT_LT(sprite->color.g, 0.95f);
  Seconds(0.6f);
  EXPECT_EQ(sprite->color, Color(1, 0, 0, 1));
  EXPECT_EQ(childSprite->color, GetParam().childRecoloured ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(FirstChild, RecolourTest,
                         ::testing::Values(RecolourCase{"Colored", "Colored", true},
                                           RecolourCase{"OtherTag", "Untagged", false},
                                           RecolourCase{"LowerCase", "colored", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ManipulationTest, SingleTapDoesNotRecolour) {
  GameObject* part = MakePart("Window_Round", "Window", {2, -2, -1});
  Down({2, -2});
  Up({2, -2});
  // Longer than the one-second fade, so a recolour begun by mistake would have shown by now.
  Seconds(1.2f);
  EXPECT_EQ(part->GetComponent<SpriteRenderer>()->color, Color::White());
}

// The colour is taken once, at the second tap. Choosing blue while the fade runs must not turn it
// away from green.
TEST_F(ManipulationTest, OnlyTheColourChosenAtTheSecondTapIsGiven) {
  GameObject* part = MakePart("Window_Round", "Window", {2, -2, -1});
  subscriber->currentColour = {0, 1, 0, 1};
  Down({2, -2});
  Up({2, -2});
  Down({2, -2});
  subscriber->currentColour = {0, 0, 1, 1};
  Seconds(1.2f);
  EXPECT_EQ(part->GetComponent<SpriteRenderer>()->color, Color(0, 1, 0, 1));
}

// The fade outlives the part by most of its second, so its later frames must cope with a target
// that is gone.
TEST_F(ManipulationTest, RecolouredPartErasedMidFadeIsNoProblem) {
  GameObject* part = MakePart("Window_Round", "Window", {2, -2, -1});
  Down({2, -2});
  Up({2, -2});
  Down({2, -2});
  Frames(10);
  GameObject::Destroy(part);
  Seconds(1.2f);
  // There is nothing left to compare; reaching this line without a crash is the check.
  SUCCEED();
}

// Garden selection ------------------------------------------------------------------------

TEST_F(ManipulationTest, GardenTouchShowsPanelAtOnceAndOutlinesAfterTheShake) {
  // Garden parts can be selected only once this key is stored; a later test runs the same touch
  // without it.
  engine::Prefs::SetInt("tutorial", 1);
  GameObject* flower = MakePart("Flower", "Garden", {2, -2, -1}, 7);
  GameObject* bush = MakePart("Bush", "Garden", {-3, -2, -1}, 7);
  // Needed for its collider alone: touching it is what clears the selection at the end.
  GameObject* door = MakePart("Door_Red", "Door", {5, -2, -1});
  auto* group = panel->GetComponent<engine::CanvasGroup>();
  Seconds(0.5f);  // let the pop-ins finish

  // The touch has two stages. The panel becomes active and interactable at once, while
  // selectedGardenObject and the outline are set only after the shake, which is over within the
  // 0.15 seconds waited below.
  Down({2, -2});
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(group->interactable);
  EXPECT_FALSE(controller->selectedGardenObject);
  Up({2, -2});
  Seconds(0.15f);
  EXPECT_EQ(controller->selectedGardenObject.Get(), flower);
  EXPECT_EQ(flower->GetComponent<SpriteRenderer>()->material, SpriteMaterial::Outline);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(group->alpha, 1);

  // Selecting a second garden part has to give the first its default material back, so that one
  // outline at most is visible.
  Down({-3, -2});
  Up({-3, -2});
  Seconds(0.15f);
  EXPECT_EQ(controller->selectedGardenObject.Get(), bush);
  EXPECT_EQ(bush->GetComponent<SpriteRenderer>()->material, SpriteMaterial::Outline);
  EXPECT_EQ(flower->GetComponent<SpriteRenderer>()->material, SpriteMaterial::Default);

  Seconds(0.6f);
  Down({7, 3});  // empty space keeps everything
  Up({7, 3});
  Seconds(0.15f);
  EXPECT_EQ(controller->selectedGardenObject.Get(), bush);
  EXPECT_TRUE(panel->ActiveSelf());

  Seconds(0.6f);
  Down({5, -2});  // any other collider clears
  // Clearing takes effect on the touch itself, with no shake to wait for, so everything is checked
  // before the finger lifts.
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(controller->selectedGardenObject);
  EXPECT_EQ(bush->GetComponent<SpriteRenderer>()->material, SpriteMaterial::Default);
  (void)door;
}

// The missing key switches off selection but not the double-tap recolour, so the two must not
// share one condition.
TEST_F(ManipulationTest, WithoutTutorialKeyGardenIsNotSelectableButStillRecolours) {
  GameObject* flower = MakePart("Flower", "Garden", {2, -2, -1}, 7);
  Down({2, -2});
  Up({2, -2});
  Down({2, -2});
  Seconds(1.2f);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(controller->selectedGardenObject);
  EXPECT_EQ(flower->GetComponent<SpriteRenderer>()->material, SpriteMaterial::Default);
  EXPECT_EQ(flower->GetComponent<SpriteRenderer>()->color, Color(1, 0, 0, 1));
}

// The part goes away between the touch and the end of its shake, so the delayed selection must
// check that its target still exists. The 0.3 seconds are twice the wait after which a living part
// is selected.
TEST_F(ManipulationTest, GardenErasedDuringItsShakeIsNotSelected) {
  engine::Prefs::SetInt("tutorial", 1);
  GameObject* flower = MakePart("Flower", "Garden", {2, -2, -1}, 7);
  Down({2, -2});
  GameObject::Destroy(flower);
  Up({2, -2});
  Seconds(0.3f);
  EXPECT_FALSE(controller->selectedGardenObject);
}

// Markers ---------------------------------------------------------------------------------

TEST_F(ManipulationTest, DestroyingPartDestroysThePickerCurrentWhenItAppeared) {
  // Made before the part, because a part takes the picker that is current when it appears and
  // keeps it.
  auto* picker = GameObject::Create("Door_Red_picker");
  picker->tag = "Picker";
  GameObject* part = MakePart("Door_Red", "Door", {2, -2, -1});
  // A Ref turns empty when its object is destroyed, so it can be tested afterwards where a plain
  // pointer could not.
  engine::Ref<GameObject> pickerRef = picker;
  ASSERT_EQ(part->GetComponent<game::Draggable>()->picker.Get(), picker);

  auto* later = GameObject::Create("Door_Blue_picker");
  later->tag = "Picker";
  engine::Ref<GameObject> laterRef = later;
  GameObject* other = MakePart("Door_Plain", "Door", {-2, -2, -1});
  // With its link cut, this part must take no picker along when it is destroyed.
  other->GetComponent<game::Draggable>()->picker.Reset();

  GameObject::Destroy(part);
  GameObject::Destroy(other);
  // Lets the destruction carry through to the picker before the checks.
  engine->Step();
  EXPECT_FALSE(pickerRef);
  EXPECT_TRUE(laterRef);
}

// The scale is still on its way after five frames and must end at exactly one, since a small
// remainder would stay with the part for good.
TEST_F(ManipulationTest, PartPopsInWhenItAppears) {
  GameObject* part = MakePart("Door_Red", "Door", {2, -2, -1});
  Frames(5);
  EXPECT_NE(part->localScale, Vector3::One());
  Seconds(0.3f);
  EXPECT_EQ(part->localScale, Vector3::One());
  EXPECT_EQ(part->GetComponent<game::Draggable>()->ColourPicker(), subscriber);
}

// The newest controller takes over Instance at once, but the surplus one may need a frame or two
// to go. Afterwards Instance must still point to a living controller; which of the two remains is
// left open.
TEST_F(ManipulationTest, SecondControllerLeavesOneWorkingInstance) {
  auto* second = GameObject::Create("DragController 2")->AddComponent<game::DragController>();
  EXPECT_EQ(game::DragController::Instance.Get(), second);
  Frames(2);
  ASSERT_TRUE(game::DragController::Instance);
  EXPECT_EQ(world().FindObjectsOfType<game::DragController>().size(), 1u);
}

}  // namespace
}  // namespace manipulation_test
