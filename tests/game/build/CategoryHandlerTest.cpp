// The eight category handlers on the game's own catalogues and button
// templates: what each press spawns, replaces or removes, which markers it
// clears, and the tutorial's panel lock.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/build/Instantiator.h"
#include "game/build/Landing.h"
#include "game/build/SortingList.h"
#include "game/build/Subscriber.h"
#include "game/scenes/Scenes.h"
#include "game/shell/SoundManager.h"
#include "tests/game/build/BuildFixture.h"

namespace build_test {
namespace {

using engine::Ref;
using engine::SpriteRenderer;
using game::CategoryObjectData;
using game::Subscriber;

// Stands for "ask the template" in the order column; it lies outside the real orders listed below,
// which run from 0 to 7.
constexpr int kTemplatesOwnOrder = -1000;

// One row holds what a handler is expected to do. With single, another picture replaces the part
// and the same picture removes it; without it, parts add up. With marker, the pressed button gets
// a "Picker" child. The member pointer picks the row's catalogue, as in subscriber->*c.field.
struct Category {
  const char* label;
  std::shared_ptr<const CategoryObjectData> Subscriber::*field;
  const char* folder;  // also the catalogue's name
  const char* tag;
  const char* sound;
  bool single;
  bool marker;
  float depth;
  int order;  // kTemplatesOwnOrder for template parts
  bool locksInTutorial;
};

// Panel numbers are the indices.
const Category kCategories[] = {
    {"Base", &Subscriber::baseData, "Base", "Base", "Sounds/Base", true, true, -3, kTemplatesOwnOrder, false},
    {"Background", &Subscriber::backgroundData, "Background", "Background", "Sounds/Background", true, true, 0,
     kTemplatesOwnOrder, true},
    {"Foundation", &Subscriber::foundationData, "Foundation", "Foundation", "Sounds/Spawn", true, true, -4, 1, true},
    {"Wall", &Subscriber::wallData, "Walls", "Wall", "Sounds/Spawn", true, true, -2, 0, true},
    {"Roof", &Subscriber::roofData, "Roof", "Roof", "Sounds/Spawn", true, true, -5, 2, true},
    {"Door", &Subscriber::doorData, "Door", "Door", "Sounds/Spawn", false, false, -5, kTemplatesOwnOrder, true},
    {"Window", &Subscriber::windowData, "Window", "Window", "Sounds/Spawn", false, false, -5, kTemplatesOwnOrder,
     false},
    {"Garden", &Subscriber::gardenData, "Garden", "Garden", "Sounds/Spawn", false, false, -5, 7, false},
};
// These must follow the row order above, because the same number picks the row, the panel and the
// test parameter.
constexpr int kBase = 0, kWall = 3, kRoof = 4, kDoor = 5;

// SetUp builds one scene with the building area, the subscriber with its eight catalogues, a sound
// source and one panel of buttons per row. A test puts panels on view with Show, presses pictures
// by panel and index, and reads the result back from the world by tag and from the record of
// played sounds.
class HandlerTest : public BuildTest {
 public:
  void SetUp() override {
    BuildTest::SetUp();
    // The tutorial counts as finished, so presses lock no buttons and a test can press repeatedly.
    // The lock tests delete the key later.
    engine::Prefs::SetInt("tutorial", 1);
    game::RegisterBuildTemplates();
    Scene([&] {
      // The building area is away from the origin: parts still land on the spawn points.
      area = GameObject::Create("Building");
      area->tag = "GameScene";
      area->localPosition = {4, 1, 2};

      GameObject* controllers = GameObject::Create("Build Controller");
      auto* spawner = controllers->AddComponent<game::Instantiator>();
      controllers->AddComponent<game::SortingList>();
      subscriber = controllers->AddComponent<Subscriber>();
      for (const Category& c : kCategories) subscriber->*c.field = CategoryObjectData::Load(c.folder);
      // Both fields share one catalogue here, so a base press means the same picture with and
      // without the tutorial.
      subscriber->baseDataTutorial = subscriber->baseData;

      GameObject* sound = GameObject::Create("Sound");
      auto* source = sound->AddComponent<engine::AudioSource>();
      // Otherwise the source could play on its own and spoil the counts of played sounds.
      source->playOnAwake = false;
      auto* sounds = sound->AddComponent<game::SoundManager>();
      sounds->src = source;
      sounds->LoadDefaultClips();

      GameObject* canvas = GameObject::Create("Interface");
      canvas->AddComponent<engine::RectTransform>();
      canvas->AddComponent<engine::Canvas>();
      for (const Category& c : kCategories) {
        GameObject* panel = GameObject::Create(std::string(c.label) + " Grid", canvas);
        panel->tag = "Grid";
        panel->AddComponent<engine::RectTransform>();
        const CategoryObjectData& data = *(subscriber->*c.field);
        spawner->CreateSelection(data, data.spriteCategoryButton, panel, false);
        panels.push_back(panel);
      }
    });
    for (size_t i = 0; i < panels.size(); ++i)
      ASSERT_GE(panels[i]->ChildCount(), 2u) << kCategories[i].label << " needs two pictures";
    // Each test starts with all panels hidden and no sounds on record, so the sounds it counts
    // come from its own presses.
    Show({});
    engine::AudioSystem::ClearPlayed();
  }

  /// Only these panels are on view, as the controller keeps it.
  void Show(std::initializer_list<int> shown) {
    // The list is the whole view, not an addition to it: Show({kRoof}) after Show({kWall}) hides
    // the walls, and Show({}) hides all panels.
    for (size_t i = 0; i < panels.size(); ++i)
      panels[i]->SetActive(std::find(shown.begin(), shown.end(), static_cast<int>(i)) != shown.end());
  }
  GameObject* ButtonRoot(int panel, size_t i) const { return panels[static_cast<size_t>(panel)]->Child(i); }
  std::string NameOf(int panel, size_t i) const { return ButtonRoot(panel, i)->name; }
  /// Presses picture `i` of a panel as a tap does (the handler is bound to the click).
  void Press(int panel, size_t i) { ButtonRoot(panel, i)->GetComponent<engine::ui::Button>()->onClick.Invoke(); }

  // The tests count on spawn order: index 1 is taken as the second part and index 2 as the third.
  std::vector<GameObject*> Parts(const char* tag) const { return engine->GetWorld().FindGameObjectsWithTag(tag); }
  std::vector<GameObject*> Markers() const { return engine->GetWorld().FindGameObjectsWithTag("Picker"); }
  Vector3 SpawnPoint(const Category& c) const {
    // This is a world position. The area's z is 2, so a wall at depth -2 has a local z of -4 under
    // it.
    const Vector3 p = (subscriber->*c.field)->position;
    return {p.x, p.y, c.depth};
  }
  /// The draw order a freshly spawned part of `c` called `name` has.
  static int ExpectedOrder(const Category& c, const std::string& name) {
    if (c.order != kTemplatesOwnOrder) return c.order;
    const GameObject* original = engine::Resources::LoadTemplate(std::string(c.folder) + "/" + name);
    // A missing template is reported here and the placeholder order returned, so the caller's
    // comparison fails instead of reading through null.
    EXPECT_NE(original, nullptr) << name;
    return original ? original->GetComponent<SpriteRenderer>()->sortingOrder : kTemplatesOwnOrder;
  }
  size_t SoundsPlayed(const std::string& clip) const {
    size_t n = 0;
    for (const auto& p : engine::AudioSystem::Played()) n += p.clip == clip;
    return n;
  }
  /// The marker objects under a button, active or not.
  static std::vector<GameObject*> MarkersOn(GameObject* button) {
    std::vector<GameObject*> out;
    // A marker that is being destroyed may still be a child until the frame ends, so it is left
    // out.
    for (auto& child : button->Children())
      if (child->tag == "Picker" && !child->IsDestroying()) out.push_back(child.get());
    return out;
  }

  GameObject* area = nullptr;
  Subscriber* subscriber = nullptr;
  std::vector<GameObject*> panels;
};

class EachHandlerTest : public HandlerTest, public ::testing::WithParamInterface<int> {
 public:
  const Category& C() const { return kCategories[GetParam()]; }
};

TEST_P(EachHandlerTest, PressSpawnsThePictureWithItsCategorySettings) {
  const Category& c = C();
  Show({GetParam()});
  // The second picture is pressed, because a handler that spawned its first picture whatever was
  // pressed would pass with picture 0.
  Press(GetParam(), 1);

  auto parts = Parts(c.tag);
  ASSERT_EQ(parts.size(), 1u);
  GameObject* part = parts[0];
  EXPECT_EQ(part->name, NameOf(GetParam(), 1));
  EXPECT_EQ(part->Parent(), area);
  ExpectAt(part, SpawnPoint(c));
  auto* renderer = part->GetComponent<SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sortingOrder, ExpectedOrder(c, part->name));
  // Parts with a fixed order are also checked for their picture. The path uses the folder and not
  // the tag, so a wall's begins with "Walls/" and not "Wall/".
  if (c.order != kTemplatesOwnOrder) {
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->path, std::string(c.folder) + "/" + part->name);
  }

  auto markers = Markers();
  if (c.marker) {
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->Parent(), ButtonRoot(GetParam(), 1));
    EXPECT_EQ(markers[0]->name, part->name + "_picker");
  } else {
    EXPECT_TRUE(markers.empty());
  }
  EXPECT_EQ(SoundsPlayed(c.sound), 1u);
  EXPECT_EQ(engine::AudioSystem::Played().size(), 1u);
}

TEST_P(EachHandlerTest, SinglePartsAreReplacedOrRemovedOtherPartsAddUp) {
  const Category& c = C();
  Show({GetParam()});
  Press(GetParam(), 0);
  Frames(60);  // popped in
  ASSERT_EQ(Parts(c.tag).size(), 1u);
  // The child moved, turned, grew and painted the first one.
  Ref<GameObject> first(Parts(c.tag)[0]);
  // These values differ from a fresh part's, so the checks below show whether the replacement
  // inherited any. The move also frees the spawn point, where a door, window or garden part must
  // land next.
  first->SetPosition({-8, 7, -1});
  first->localAngle = 40;
  first->localScale = {2, 2, 1};
  first->GetComponent<SpriteRenderer>()->color = {1, 0, 0, 1};
  first->GetComponent<SpriteRenderer>()->sortingOrder = 50;

  Press(GetParam(), 1);
  Frames(60);
  auto parts = Parts(c.tag);
  // Doors, windows and garden parts end in this branch; what follows it is for single parts.
  if (!c.single) {
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(first);
    ExpectAt(parts[1], SpawnPoint(c));
    // The spawn point is taken now: the third lands beside the second, not over it.
    Press(GetParam(), 1);
    Frames(60);
    ASSERT_EQ(Parts(c.tag).size(), 3u);
    GameObject* third = Parts(c.tag)[2];
    EXPECT_EQ(third->name, NameOf(GetParam(), 1));
    EXPECT_EQ(third->Position().z, SpawnPoint(c).z);
    const engine::Rect thirdBox = game::Landing::WorldBox(*third), secondBox = game::Landing::WorldBox(*parts[1]);
    const auto area = [](const engine::Rect& r) { return r.width * r.height; };
    // The overlap may cover at most the share kMostCovered of the second part's box; the small
    // addition allows for float rounding.
    EXPECT_LE(area(thirdBox.Intersect(secondBox)), game::Landing::kMostCovered * area(secondBox) + 1e-4f);
    EXPECT_TRUE(Markers().empty());
    return;
  }
  // The Ref turns false once its object is destroyed, so this tells a replacement from the old
  // part being altered in place.
  EXPECT_FALSE(first);
  ASSERT_EQ(parts.size(), 1u);
  GameObject* second = parts[0];
  EXPECT_EQ(second->name, NameOf(GetParam(), 1));
  ExpectAt(second, SpawnPoint(c));
  // The remainder folds full turns away, so 0 and 360 degrees both pass while the first part's 40
  // would not.
  EXPECT_FLOAT_EQ(std::remainder(second->Angle(), 360.f), 0.f);
  EXPECT_FLOAT_EQ(second->localScale.x, 1.f);
  EXPECT_EQ(second->GetComponent<SpriteRenderer>()->color.g, 1.f);
  EXPECT_EQ(second->GetComponent<SpriteRenderer>()->sortingOrder, ExpectedOrder(c, second->name));
  ASSERT_EQ(Markers().size(), 1u);
  EXPECT_EQ(Markers()[0]->Parent(), ButtonRoot(GetParam(), 1));

  // The same picture again removes the part and spawns nothing, with the same sound.
  const size_t sounds = SoundsPlayed(c.sound);
  Press(GetParam(), 1);
  // No frame has run since the press: the part and its marker must be gone from the lookup at
  // once.
  EXPECT_TRUE(Parts(c.tag).empty());
  EXPECT_TRUE(Markers().empty());
  EXPECT_EQ(SoundsPlayed(c.sound), sounds + 1);
  Frames(1);

  // And once more brings it back at the spawn point.
  Press(GetParam(), 1);
  ASSERT_EQ(Parts(c.tag).size(), 1u);
  ExpectAt(Parts(c.tag)[0], SpawnPoint(c));
}

// Range leaves out its end, so this runs rows 0 to 7, and the label names each run. A new row
// needs a wider range here and at the tutorial suite.
INSTANTIATE_TEST_SUITE_P(Handlers, EachHandlerTest, ::testing::Range(0, 8),
                         [](const auto& info) { return std::string(kCategories[info.param].label); });

TEST_F(HandlerTest, ChangingTheBaseTakesTheSnappedWallAndRoofWithIt) {
  struct Case {
    const char* label;
    size_t secondPress;  // 0: the same base again (removal), 1: another base
    size_t basesAfter;
  };
  for (const Case k : {Case{"replaced", 1, 1}, Case{"removed", 0, 0}}) {
    SCOPED_TRACE(k.label);
    // The replaced case leaves its second base behind; clearing it lets the removed case start
    // from no base.
    for (GameObject* o : Parts("Base")) GameObject::Destroy(o);
    Frames(1);
    Show({kBase});
    Press(kBase, 0);
    Show({kWall});
    Press(kWall, 0);
    Show({kRoof});
    Press(kRoof, 0);
    // Snapping makes each part a child of its anchor in the base.
    Ref<GameObject> wall(Parts("Wall").at(0)), roof(Parts("Roof").at(0));
    GameObject* wallAnchor = engine->GetWorld().FindWithTag("WallBase");
    GameObject* roofAnchor = engine->GetWorld().FindWithTag("RoofBase");
    ASSERT_NE(wallAnchor, nullptr);
    ASSERT_NE(roofAnchor, nullptr);
    ASSERT_TRUE(wallAnchor->IsDescendantOf(Parts("Base").at(0)));
    wall->SetParent(wallAnchor, false);
    wall->localPosition = {};
    roof->SetParent(roofAnchor, false);
    roof->localPosition = {};

    Show({kBase});
    Press(kBase, k.secondPress);
    Frames(1);
    EXPECT_FALSE(wall);
    EXPECT_FALSE(roof);
    EXPECT_TRUE(Parts("Wall").empty());
    EXPECT_TRUE(Parts("Roof").empty());
    EXPECT_EQ(Parts("Base").size(), k.basesAfter);
  }
}

TEST_F(HandlerTest, PartsPlacedByTheTutorialAreReplacedOrRemovedLikeTheHandlersOwn) {
  for (int i = 0; i < static_cast<int>(std::size(kCategories)); ++i) {
    const Category& c = kCategories[i];
    if (!c.single) continue;
    SCOPED_TRACE(c.label);
    Show({i});
    // Index 0 has the placed part's name, so it removes and leaves nothing; index 1 differs, so it
    // replaces and leaves one part, which is cleared at the end of the round.
    for (size_t press : {size_t{0}, size_t{1}}) {
      // The tutorial makes its parts itself, with the same tag and name.
      Ref<GameObject> placed(GameObject::Create(NameOf(i, 0), area));
      placed->tag = c.tag;
      Press(i, press);
      Frames(1);
      EXPECT_FALSE(placed);
      const auto parts = Parts(c.tag);
      ASSERT_EQ(parts.size(), press == 0 ? 0u : 1u);
      if (press == 1) {
        EXPECT_EQ(parts[0]->name, NameOf(i, 1));
        GameObject::Destroy(parts[0]);
      }
    }
  }
}

TEST_F(HandlerTest, PickingABaseShowsTheWallsTheStyleFilterHadHidden) {
  // Counts the panel's buttons by their own active flag, split into names that start with the
  // style and the rest. An empty style matches every name, so the first number is then that of all
  // shown buttons.
  auto shownWalls = [&](const std::string& style) {
    size_t ofStyle = 0, others = 0;
    for (auto& b : panels[kWall]->Children())
      if (b->ActiveSelf()) (b->name.starts_with(style) ? ofStyle : others)++;
    return std::pair{ofStyle, others};
  };
  Show({kBase});
  Press(kBase, 0);
  ASSERT_EQ(Parts("Base").at(0)->name, "Bungalow Base");
  // Showing the wall panel filters it by the style of the base (as the controller does).
  Show({kWall});
  game::SortingList::Instance->UpdateList("Bungalow", Parts("Base").at(0));
  // Other styles must be out of view first, or the check after the second pick would pass with
  // nothing to undo.
  ASSERT_EQ(shownWalls("Bungalow").second, 0u);
  ASSERT_GT(shownWalls("Bungalow").first, 0u);

  Show({kBase});
  Press(kBase, 1);
  Frames(1);
  ASSERT_EQ(Parts("Base").at(0)->name, "Cottage Base");
  Show({kWall});
  // The filter has not been called again since the base changed, so a full panel here is the work
  // of the base press.
  EXPECT_EQ(shownWalls("").first, panels[kWall]->ChildCount());
  game::SortingList::Instance->UpdateList("Cottage", Parts("Base").at(0));
  EXPECT_GT(shownWalls("Cottage").first, 0u);
  EXPECT_EQ(shownWalls("Cottage").second, 0u);
}

TEST_F(HandlerTest, OnlyTheShownPanelLosesItsMarkers) {
  Show({kWall});
  Press(kWall, 0);
  Show({kRoof});
  Press(kRoof, 0);
  Press(kRoof, 1);
  // The wall panel was hidden: its marker stays. The roof panel has one marker, on the last pick.
  EXPECT_EQ(MarkersOn(ButtonRoot(kWall, 0)).size(), 1u);
  EXPECT_TRUE(MarkersOn(ButtonRoot(kRoof, 0)).empty());
  EXPECT_EQ(MarkersOn(ButtonRoot(kRoof, 1)).size(), 1u);

  // A door press clears nobody's marker, even one on view.
  Show({kWall, kDoor});
  Press(kDoor, 0);
  Frames(1);
  EXPECT_EQ(MarkersOn(ButtonRoot(kWall, 0)).size(), 1u);
  EXPECT_EQ(MarkersOn(ButtonRoot(kRoof, 1)).size(), 1u);
  for (size_t i = 0; i < panels[kDoor]->ChildCount(); ++i) EXPECT_TRUE(MarkersOn(ButtonRoot(kDoor, i)).empty());

  // Back in the wall panel, removing the wall clears its marker too.
  Show({kWall});
  Press(kWall, 0);
  Frames(1);
  EXPECT_TRUE(MarkersOn(ButtonRoot(kWall, 0)).empty());
  EXPECT_EQ(MarkersOn(ButtonRoot(kRoof, 1)).size(), 1u);
}

class TutorialLockTest : public EachHandlerTest {};

// A panel with some buttons locked and some not fails for either value of expected.
bool AllInteractable(GameObject* panel, bool expected) {
  bool all = true;
  for (auto& button : panel->Children())
    all = all && button->GetComponent<engine::ui::Button>()->interactable == expected;
  return all;
}

TEST_P(TutorialLockTest, DuringTheTutorialOnePickLocksOnlySomePanels) {
  const Category& c = C();
  // The scene was built with the tutorial finished; from here on the handlers see it as running.
  engine::Prefs::DeleteKey("tutorial");
  Show({GetParam()});
  Press(GetParam(), 0);
  // A wall press must lock the whole wall panel, while a base press leaves its buttons usable.
  EXPECT_TRUE(AllInteractable(panels[GetParam()], !c.locksInTutorial));
  for (size_t other = 0; other < panels.size(); ++other) {
    if (static_cast<int>(other) == GetParam()) continue;
    EXPECT_TRUE(AllInteractable(panels[other], true)) << kCategories[other].label;
  }
}

TEST_F(HandlerTest, DuringTheTutorialARemovalLocksLikeASpawn) {
  for (int i = 0; i < static_cast<int>(std::size(kCategories)); ++i) {
    const Category& c = kCategories[i];
    if (!c.single) continue;
    SCOPED_TRACE(c.label);
    // The end of each round deletes the key, so it is set again for the placing press, which must
    // not lock.
    engine::Prefs::SetInt("tutorial", 1);
    Show({i});
    Press(i, 0);
    ASSERT_TRUE(AllInteractable(panels[i], true));  // the tutorial was finished then
    engine::Prefs::DeleteKey("tutorial");
    Press(i, 0);
    ASSERT_TRUE(Parts(c.tag).empty());
    EXPECT_TRUE(AllInteractable(panels[i], !c.locksInTutorial));
  }
}

INSTANTIATE_TEST_SUITE_P(Handlers, TutorialLockTest, ::testing::Range(0, 8),
                         [](const auto& info) { return std::string(kCategories[info.param].label); });

}  // namespace
}  // namespace build_test
