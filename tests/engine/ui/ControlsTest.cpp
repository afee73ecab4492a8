/*
 * Exercises toggles, sliders, buttons, scroll views, canvas groups and hit testing on a headless
 * engine. Controls are built under the fixture's canvas, and their listeners record into locals of
 * the test, so they may fire only while the test body runs. Fingers are fed in screen pixels with
 * y pointing down, and a Step must follow before the controls have taken them up. Changes made
 * from code, raycasts and group effects are checked at once, without a step.
 */
#include <vector>

#include "UiFixture.h"
#include "nlohmann/json.hpp"

namespace ui_test {
namespace {

// The toggle starts off, so the first SetIsOn(true) is a real change. Of the six actions, three
// leave a report: the first set and the two taps.
TEST_F(UiTest, ToggleReportsOnlyRealChangesFromCodeAndTouchAlike) {
  auto* toggle = Widget<Toggle>("Toggle", {200, 200}, {120, 120});
  std::vector<bool> reports;
  toggle->onValueChanged.AddListener([&](bool on) { reports.push_back(on); });

  toggle->SetIsOn(true);
  toggle->SetIsOn(true);  // same value: no report
  Tap({200, 200});        // touch turns it off
  Tap({200, 200});        // and on again
  // Changes the state silently, which leaves the SetIsOn(false) after it nothing to change.
  // Without this line that call would add a fourth report.
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetIsOn(false);  // already off
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(toggle->IsOn());
}

TEST_F(UiTest, SliderReportsOnlyRealChangesAndFollowsTheFinger) {
  auto* slider = Widget<Slider>("Slider", {640, 300}, {400, 60});  // x 440..840
  // Range and rounding are set before the listener is added, so nothing they do to the value can
  // end up in the reports.
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> reports;
  slider->onValueChanged.AddListener([&](float v) { reports.push_back(v); });

  slider->SetValue(4);
  slider->SetValue(4.2f);  // rounds to 4: no change
  slider->SetValue(99);    // clamps to 10
  // The finger's place along the 400-pixel rect gives the value: 40 / 400 * 10 = 1. One pixel
  // further gives 1.025, which rounds back to 1.
  Input::FeedFinger(0, Input::FingerEvent::Down, {440 + 40, 300});  // 1
  engine->Step();
  Input::FeedFinger(0, Input::FingerEvent::Move, {440 + 41, 300});  // still 1: no report
  engine->Step();
  Input::FeedFinger(0, Input::FingerEvent::Move, {440 + 300, 300});  // 7.5 -> 8
  engine->Step();
  Input::FeedFinger(0, Input::FingerEvent::Up, {440 + 300, 300});
  engine->Step();
  EXPECT_EQ(reports, (std::vector<float>{4, 10, 1, 8}));
  EXPECT_FLOAT_EQ(slider->Value(), 8);
}

TEST_F(UiTest, ASliderLetGoWritesThePreferencesHeldBackWhileItMoved) {
  auto* slider = Widget<Slider>("Slider", {640, 300}, {400, 60});  // x 440..840
  slider->onValueChanged.AddListener([](float v) { Prefs::SetFloat("musicVolume", v); });
  // Reads the file itself, so it shows what has been written and not what Prefs holds in memory.
  // Without a file it gives null; in a file that lacks the key, operator[] adds null entries to
  // the parsed copy, so it gives null as well.
  auto stored = [] {
    const auto text = FileAccess::ReadAllText(Prefs::FilePath());
    return text ? nlohmann::json::parse(*text, nullptr, false)["musicVolume"]["float"] : nlohmann::json();
  };
  // Another key on purpose: its write starts the waiting time without putting musicVolume in the
  // file.
  Prefs::SetInt("mute", 0);
  engine->Step();  // a write now: the next one waits a second
  Input::FeedFinger(0, Input::FingerEvent::Down, {440 + 100, 300});
  engine->Step();
  Input::FeedFinger(0, Input::FingerEvent::Move, {440 + 300, 300});
  engine->Step();
  // The listener has already passed the new values to Prefs, but the file must not show them while
  // the finger is down.
  EXPECT_TRUE(stored().is_null());
  Input::FeedFinger(0, Input::FingerEvent::Up, {440 + 300, 300});
  engine->Step();
  // The range is the default here, so 300 of 400 pixels is 0.75. The release brought the write
  // forward.
  EXPECT_FLOAT_EQ(stored().get<float>(), 0.75f);
}

struct GroupCase {
  const char* name;
  bool allowSwitchOff;
  // Speaks of toggles[1], the one that is on when it is tapped a second time.
  bool firstStaysOnWhenTappedAgain;
};

class ToggleGroupTable : public UiTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ToggleGroupTable, OneOnAtATime) {
  const GroupCase& c = GetParam();
  auto* group = canvasObject->AddComponent<ToggleGroup>();
  group->allowSwitchOff = c.allowSwitchOff;
  Toggle* toggles[3];
  std::vector<std::pair<int, bool>> reports;
  for (int i = 0; i < 3; ++i) {
    toggles[i] = Widget<Toggle>("Toggle", {100.f + 150.f * i, 100}, {120, 120});
    toggles[i]->SetGroup(group);
    // The index is captured by value, since the loop variable changes and is gone before the taps.
    toggles[i]->onValueChanged.AddListener([&reports, i](bool on) { reports.push_back({i, on}); });
  }
  Tap({100, 100});
  Tap({250, 100});
  EXPECT_FALSE(toggles[0]->IsOn()) << c.name;
  EXPECT_TRUE(toggles[1]->IsOn()) << c.name;
  // The order matters: the toggle that was on reports off before the tapped one reports on.
  EXPECT_EQ(reports, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, true}})) << c.name;

  reports.clear();
  Tap({250, 100});  // the one that is on, again
  EXPECT_EQ(toggles[1]->IsOn(), c.firstStaysOnWhenTappedAgain) << c.name;
  // A refused switch-off must be silent, not an off report followed by an on report.
  EXPECT_EQ(reports.empty(), c.firstStaysOnWhenTappedAgain) << c.name;
  toggles[1]->SetIsOn(false);  // from code, the same rule
  // With no switch off the call is refused and the toggle stays on. With switch off allowed the
  // tap before has already turned it off, so it is still off.
  EXPECT_EQ(toggles[1]->IsOn(), c.firstStaysOnWhenTappedAgain && !c.allowSwitchOff) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggleGroupTable,
                         ::testing::Values(GroupCase{"no switch off", false, true},
                                           GroupCase{"switch off allowed", true, false}));

TEST_F(UiTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
  auto* button = Widget<Button>("Button", {300, 300}, {200, 100});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Tap({300, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::Current()->CurrentSelectedGameObject(), button->Owner());
  // Down on the button, up beside it: no click.
  Input::FeedFinger(0, Input::FingerEvent::Down, {300, 300});
  engine->Step();
  EXPECT_TRUE(button->IsPressed());
  Input::FeedFinger(0, Input::FingerEvent::Up, {900, 300});
  engine->Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());

  button->interactable = false;
  Tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ATouchFilterSwallowsTouchesOnTheElementsItRefuses) {
  auto* kept = Widget<Button>("Kept", {300, 300}, {200, 100});
  auto* refused = Widget<Button>("Refused", {700, 300}, {200, 100});
  int keptClicks = 0, refusedClicks = 0;
  kept->onClick.AddListener([&] { ++keptClicks; });
  refused->onClick.AddListener([&] { ++refusedClicks; });
  engine->Step();
  EventSystem* es = EventSystem::Current();
  ASSERT_NE(es, nullptr);
  // The filter is asked with the element that was hit, and returning true lets the touch through.
  es->touchFilter = [&](const GameObject* hit, Vector2) { return hit == kept->Owner(); };
  Tap({300, 300});
  Tap({700, 300});
  EXPECT_EQ(keptClicks, 1);
  EXPECT_EQ(refusedClicks, 0);
  // Swallowed, not passed on: the finger is still over the interface.
  Input::FeedFinger(3, Input::FingerEvent::Down, {700, 300});
  engine->Step();
  EXPECT_TRUE(es->IsPointerOverGameObject(3));
  Input::FeedFinger(3, Input::FingerEvent::Up, {700, 300});
  engine->Step();
  // Removing the filter shows that the button itself still works, and drops a lambda that refers
  // to this test's locals.
  es->touchFilter = nullptr;
  Tap({700, 300});
  EXPECT_EQ(refusedClicks, 1);
}

TEST_F(UiTest, CopiesOfAControlDoNotCarryItsListeners) {
  auto* button = Widget<Button>("Button", {300, 300}, {200, 100});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  GameObject* copy = GameObject::Instantiate(*button->Owner(), canvasObject);
  // A carried listener would make the copy count into the original's clicks.
  EXPECT_EQ(copy->GetComponent<Button>()->onClick.ListenerCount(), 0u);
}

TEST_F(UiTest, TouchOnUiIsOverUiWhileTouchBesideItIsNot) {
  Widget<Button>("Button", {300, 300}, {200, 100});
  engine->Step();
  Input::FeedFinger(1, Input::FingerEvent::Down, {300, 300});
  Input::FeedFinger(2, Input::FingerEvent::Down, {700, 300});
  engine->Step();
  EventSystem* es = EventSystem::Current();
  ASSERT_NE(es, nullptr);
  EXPECT_TRUE(es->IsPointerOverGameObject(1));
  EXPECT_FALSE(es->IsPointerOverGameObject(2));
  // The edge of the rect still counts: hits use the whole rect.
  EXPECT_NE(EventSystem::Raycast({201, 251}), nullptr);
}

TEST_F(UiTest, RaycastFindsTheTopmostTargetRespectingGroupsAndOrder) {
  RectTransform* back = Element("Back", {0.5f, 0.5f}, {}, {400, 400});
  back->Owner()->AddComponent<Image>();
  RectTransform* front = Element("Front", {0.5f, 0.5f}, {}, {200, 200});
  front->Owner()->AddComponent<Image>();
  EXPECT_EQ(EventSystem::Raycast({640, 360}), front->Owner());  // the later sibling is on top

  auto* group = front->Owner()->AddComponent<CanvasGroup>();
  // The front image is still drawn and active, but hits pass through it to the sibling behind.
  group->blocksRaycasts = false;
  EXPECT_EQ(EventSystem::Raycast({640, 360}), back->Owner());
  group->blocksRaycasts = true;
  front->Owner()->SetActive(false);
  EXPECT_EQ(EventSystem::Raycast({640, 360}), back->Owner());
  front->Owner()->SetActive(true);

  // A second canvas drawn later wins over the first.
  GameObject* overlay = GameObject::Create("Overlay");
  overlay->AddComponent<RectTransform>();
  overlay->AddComponent<Canvas>()->sortingOrder = 5;
  auto* top = GameObject::Create("Top", overlay)->AddComponent<RectTransform>();
  top->Place({0.5f, 0.5f}, {}, {50, 50});
  top->Owner()->AddComponent<Image>();
  EXPECT_EQ(EventSystem::Raycast({640, 360}), top->Owner());
  // Only the order changes: the overlay drops below the first canvas, so its element loses
  // although it was created last.
  overlay->GetComponent<Canvas>()->sortingOrder = -5;
  EXPECT_EQ(EventSystem::Raycast({640, 360}), front->Owner());
}

TEST_F(UiTest, CanvasGroupsMultiplyAlphaAndCombineFlags) {
  RectTransform* outer = Element("Outer", {0.5f, 0.5f}, {}, {100, 100});
  RectTransform* inner = Element("Inner", {0.5f, 0.5f}, {}, {100, 100}, outer->Owner());
  RectTransform* leaf = Element("Leaf", {0.5f, 0.5f}, {}, {100, 100}, inner->Owner());
  auto* a = outer->Owner()->AddComponent<CanvasGroup>();
  auto* b = inner->Owner()->AddComponent<CanvasGroup>();
  a->alpha = 0.5f;
  b->alpha = 0.5f;
  a->interactable = false;
  // Effects gather from the leaf up through its parents: 0.5 * 0.5 = 0.25, and one group that is
  // not interactable is enough to switch off the leaf.
  CanvasGroup::Effect e = CanvasGroup::EffectOn(leaf->Owner());
  EXPECT_FLOAT_EQ(e.alpha, 0.25f);
  EXPECT_FALSE(e.interactable);
  EXPECT_TRUE(e.blocksRaycasts);
  // The inner group still counts, but the walk ends there, so the outer alpha and flag drop out.
  b->ignoreParentGroups = true;
  e = CanvasGroup::EffectOn(leaf->Owner());
  EXPECT_FLOAT_EQ(e.alpha, 0.5f);
  EXPECT_TRUE(e.interactable);

  // A control under a group that is not interactable takes no taps.
  b->ignoreParentGroups = false;
  // The position is measured from the leaf's top left corner, which puts the button's centre at
  // the screen's centre, where the tap lands.
  auto* button = Widget<Button>("Button", {50, 50}, {100, 100}, leaf->Owner());
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Tap({640, 360});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsInteractable());
}

TEST_F(UiTest, ScrollViewDragsItsContentWithinTheViewport) {
  RectTransform* view = Element("View", {0, 1}, {0, 0}, {400, 300});
  view->pivot = {0, 1};
  view->Owner()->AddComponent<Image>();
  auto* scroll = view->Owner()->AddComponent<ScrollRect>();
  RectTransform* content = Element("Content", {0, 1}, {0, 0}, {400, 900}, view->Owner());
  content->pivot = {0, 1};
  scroll->content = content;
  scroll->horizontal = false;
  // With inertia the content could go on moving after the release, and the exact positions below
  // would not hold.
  scroll->inertia = false;
  engine->Step();
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);

  Input::FeedFinger(0, Input::FingerEvent::Down, {200, 250});
  engine->Step();
  for (int y = 230; y >= 50; y -= 20) {
    Input::FeedFinger(0, Input::FingerEvent::Move, {200, static_cast<float>(y)});
    engine->Step();
  }
  Input::FeedFinger(0, Input::FingerEvent::Up, {200, 50});
  engine->Step();
  // The finger went up from y 250 to 50, and the content followed the full 200 pixels, with none
  // lost at the start of the drag.
  EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-3f);
  // Content of 900 in a view of 300 can travel 600. The position is 1 at the top and 0 at the
  // bottom, so 200 pixels down the list gives about 0.667.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 200.f / 600.f, 1e-4f);

  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3f);
  // An item across the viewport's bottom edge (y 300) is touched only inside it.
  RectTransform* item = Element("Item", {0, 1}, {0, -870}, {400, 100}, content->Owner());
  item->pivot = {0, 1};
  item->Owner()->AddComponent<Image>();
  // With the content scrolled by 600, the item's top is at 870 - 600 = 270 and it reaches down to
  // 370. The view has to cut it at 300, though the test adds no Mask.
  EXPECT_EQ(EventSystem::Raycast({200, 280}), item->Owner());
  EXPECT_EQ(EventSystem::Raycast({200, 310}), nullptr);
}

}  // namespace
}  // namespace ui_test
