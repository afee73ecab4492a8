// The house-style filter of picture buttons.
#include "game/build/Linker.h"
#include "game/build/SortingList.h"
#include "tests/game/build/BuildFixture.h"

namespace build_test {
namespace {

// Runs the filter over a small scene in which each wall button stands for one rule: matching
// style, other style, wrong letter case, style not at the start, no marker, and marker on a child.
// The tests call UpdateList() and RevertList(), then compare which objects are switched on and
// what the filter's list holds.
class SortingListTest : public BuildTest {
 public:
  void SetUp() override {
    BuildTest::SetUp();
    Scene([&] {
      filter = GameObject::Create("Filter")->AddComponent<game::SortingList>();
      GameObject* area = GameObject::Create("Building");
      base = GameObject::Create("Bungalow Base", area);
      base->tag = "Base";

      GameObject* walls = GameObject::Create("Wall Panel");
      Button(walls, "Bungalow_Plain_Zorvanta", true);
      Button(walls, "Cottage_Plain_Zorvanta", true);
      Button(walls, "bungalow_Brick_Zorvanta", true);  // the style in another letter case
      Button(walls, "Plain_Bungalow", true);           // contains the style but does not begin with it
      Button(walls, "Cottage_Door", false);            // not filterable
      // The marker may sit on the picture holder instead of the root.
      GameObject* root = Button(walls, "Cottage_Brick_Zorvanta", false);
      // The child has the same name as its root, so only the longer path tells them apart. It
      // alone carries the marker, and so it alone should be hidden.
      GameObject::Create("Cottage_Brick_Zorvanta", root)->AddComponent<game::Linker>();

      roofs = GameObject::Create("Roof Panel");
      Button(roofs, "Cottage_Roof_Metal", true);
      Button(roofs, "Bungalow_Roof_Metal", true);
      // Switched off only after its buttons exist. They keep their own active flag, which is what
      // Shown() reads.
      roofs->SetActive(false);
    });
  }

  // The Linker component is what makes a button subject to the filter. The button is returned so
  // that a child can be hung below it.
  GameObject* Button(GameObject* panel, const std::string& name, bool marked) {
    GameObject* b = GameObject::Create(name, panel);
    if (marked) b->AddComponent<game::Linker>();
    return b;
  }
  GameObject* Find(const std::string& path) const { return world().FindByPath(path); }
  // Reads the object's own switch and ignores its parents, so a button in a hidden panel can still
  // count as shown. A path that finds nothing counts as not shown.
  bool Shown(const std::string& path) const {
    GameObject* o = Find(path);
    return o && o->ActiveSelf();
  }
  // Names in list order, so comparisons also check the order. An entry whose object no longer
  // exists gives a placeholder instead of being dereferenced.
  std::vector<std::string> Hidden() const {
    std::vector<std::string> names;
    for (auto& linker : filter->myList) names.push_back(linker ? linker->Owner()->name : "<gone>");
    return names;
  }
  engine::World& world() const { return engine->GetWorld(); }

  game::SortingList* filter = nullptr;
  GameObject* base = nullptr;
  GameObject* roofs = nullptr;
};

TEST_F(SortingListTest, HidesOnlyMarkedButtonsOnViewThatDoNotBeginWithTheStyle) {
  filter->UpdateList("Bungalow", base);

  // The hiding happens inside the call; only the empty tail of the routine waits.
  EXPECT_TRUE(Shown("Wall Panel/Bungalow_Plain_Zorvanta"));
  EXPECT_FALSE(Shown("Wall Panel/Cottage_Plain_Zorvanta"));
  EXPECT_FALSE(Shown("Wall Panel/bungalow_Brick_Zorvanta"));
  EXPECT_FALSE(Shown("Wall Panel/Plain_Bungalow"));
  EXPECT_TRUE(Shown("Wall Panel/Cottage_Door"));
  EXPECT_TRUE(Shown("Wall Panel/Cottage_Brick_Zorvanta"));
  EXPECT_FALSE(Shown("Wall Panel/Cottage_Brick_Zorvanta/Cottage_Brick_Zorvanta"));
  // The last entry is the marked child, not the root of the same name, which is still shown above.
  EXPECT_EQ(Hidden(), (std::vector<std::string>{"Cottage_Plain_Zorvanta", "bungalow_Brick_Zorvanta", "Plain_Bungalow",
                                                "Cottage_Brick_Zorvanta"}));
  // The hidden panel is left as it was, to be filtered when it is next shown.
  EXPECT_TRUE(Shown("Roof Panel/Cottage_Roof_Metal"));

  Frames(3);
  EXPECT_FALSE(Shown("Wall Panel/Cottage_Plain_Zorvanta"));
  roofs->SetActive(true);
  filter->UpdateList("Bungalow", base);
  EXPECT_FALSE(Shown("Roof Panel/Cottage_Roof_Metal"));
  EXPECT_TRUE(Shown("Roof Panel/Bungalow_Roof_Metal"));
  // Each filtering that goes through replaces the list: the four wall buttons from the first call
  // are still hidden but no longer listed.
  EXPECT_EQ(Hidden(), (std::vector<std::string>{"Cottage_Roof_Metal"}));
}

// UpdateList() does nothing unless the base's name contains the style in the same letter case. The
// first filtering fills the list, and the rejected calls must leave it exactly so. A call that ran
// again with "Bungalow" would find nothing new to hide and would empty the list.
TEST_F(SortingListTest, ABaseWhoseNameLacksTheStyleHidesNothingAndKeepsTheList) {
  filter->UpdateList("Bungalow", base);
  const auto hiddenNow = Hidden();
  // Without this, the comparisons below could pass with an empty list on both sides.
  ASSERT_FALSE(hiddenNow.empty());

  struct Case {
    const char* label;
    const char* baseName;
    const char* style;
  };
  for (const Case& c : {Case{"another style's base", "Cottage Base", "Bungalow"},
                        Case{"style in another letter case", "bungalow base", "Bungalow"},
                        Case{"base named without a style", "House", "Cottage"}}) {
    SCOPED_TRACE(c.label);
    base->name = c.baseName;
    filter->UpdateList(c.style, base);
    EXPECT_TRUE(Shown("Wall Panel/Bungalow_Plain_Zorvanta"));
    EXPECT_TRUE(Shown("Wall Panel/Cottage_Door"));
    EXPECT_EQ(Hidden(), hiddenNow);
  }
  // A null base is turned away in the same manner, with the list kept.
  filter->UpdateList("Bungalow", nullptr);
  EXPECT_TRUE(Shown("Wall Panel/Bungalow_Plain_Zorvanta"));
  EXPECT_EQ(Hidden(), hiddenNow);
}

TEST_F(SortingListTest, HiddenButtonsStayHiddenThroughAnotherStyleUntilReverted) {
  filter->UpdateList("Bungalow", base);
  // The base has to be renamed along with the style, or the second call would be rejected.
  base->name = "Cottage Base";
  filter->UpdateList("Cottage", base);
  // The cottage walls hidden by the first filtering are not found again.
  EXPECT_FALSE(Shown("Wall Panel/Cottage_Plain_Zorvanta"));
  EXPECT_FALSE(Shown("Wall Panel/Bungalow_Plain_Zorvanta"));
  // Only this marked button was still on view, so it is the only one the second call could hide
  // and list.
  EXPECT_EQ(Hidden(), (std::vector<std::string>{"Bungalow_Plain_Zorvanta"}));

  // Someone else hides an unmarked button: reverting does not touch it.
  Find("Wall Panel/Cottage_Door")->SetActive(false);
  // Cottage_Plain_Zorvanta was hidden by the first call and is no longer in the list, yet it must
  // come back. Reverting therefore cannot rely on the list alone.
  filter->RevertList();
  EXPECT_TRUE(filter->myList.empty());
  for (const char* path :
       {"Wall Panel/Bungalow_Plain_Zorvanta", "Wall Panel/Cottage_Plain_Zorvanta", "Wall Panel/bungalow_Brick_Zorvanta",
        "Wall Panel/Plain_Bungalow", "Wall Panel/Cottage_Brick_Zorvanta/Cottage_Brick_Zorvanta",
        "Roof Panel/Cottage_Roof_Metal", "Roof Panel/Bungalow_Roof_Metal"})
    EXPECT_TRUE(Shown(path)) << path;
  EXPECT_FALSE(Shown("Wall Panel/Cottage_Door"));
  EXPECT_FALSE(roofs->ActiveSelf());  // panels are not shown, only their buttons
}

// Reverting has to reach buttons below an inactive panel. The panel is shown again before the last
// check because ActiveInHierarchy() also depends on the parents.
TEST_F(SortingListTest, RevertShowsButtonsHiddenInPanelsThatAreNowHidden) {
  filter->UpdateList("Bungalow", base);
  Find("Wall Panel")->SetActive(false);
  filter->RevertList();
  EXPECT_TRUE(filter->myList.empty());
  Find("Wall Panel")->SetActive(true);
  EXPECT_TRUE(Find("Wall Panel/Cottage_Plain_Zorvanta")->ActiveInHierarchy());
}

}  // namespace
}  // namespace build_test
