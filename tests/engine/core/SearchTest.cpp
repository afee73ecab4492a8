// The scene's searches: which objects each one sees, and in what order.
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace search_test {
namespace {

// Has no data or behaviour; it only gives the searches by type something to find.
class Marker final : public Component {
  ZV_COMPONENT(Marker)
};

// Builds one tree for all the tests and keeps pointers to the objects they compare results with.
// The members are public because the path table takes their addresses as &SearchTest::name, which
// the classes made by TEST_F could not do with protected ones.
class SearchTest : public testing_support::EngineTest {
 public:
  // Canvas                 (every search but the active-only ones sees all of it)
  //   Panel    inactive
  //     Button  "Press", Marker
  //   Bar
  //     Button  "Press", Marker
  //     Gone    "Press", Marker, being destroyed
  // Keeper
  //   Button
  void SetUp() override {
    EngineTest::SetUp();
    world().BuildScene("Search", [this] {
      GameObject* canvas = GameObject::Create("Canvas");
      panel = GameObject::Create("Panel", canvas);
      // Only the panel is switched off. The button below it keeps its own active state and is
      // hidden through its parent, so activating the panel is enough to bring it back.
      panel->SetActive(false);
      hidden = Pressable("Button", panel);
      GameObject* bar = GameObject::Create("Bar", canvas);
      shown = Pressable("Button", bar);
      gone = Pressable("Gone", bar);
      GameObject* keeper = GameObject::Create("Keeper");
      kept = GameObject::Create("Button", keeper);
    });
    // No test steps a frame after this, so "Gone" stays in the state between being marked and
    // being removed, and the searches have to leave it out by themselves.
    GameObject::Destroy(gone);
  }
  static GameObject* Pressable(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->tag = "Press";
    o->AddComponent<Marker>();
    return o;
  }
  std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    // Full paths tell the buttons apart, since three objects share the name "Button".
    for (GameObject* o : objects) out.push_back(o->Path());
    return out;
  }

  GameObject* panel = nullptr;
  GameObject* hidden = nullptr;
  GameObject* shown = nullptr;
  GameObject* gone = nullptr;
  GameObject* kept = nullptr;
};

TEST_F(SearchTest, APathMatchesWholeNamesFromTheEndAndALeadingSlashAnchorsItAtARoot) {
  const struct {
    const char* path;
    // Names a field of the fixture, which is read through this->* once SetUp has filled it.
    GameObject* SearchTest::*expected;  // null: nothing
  } cases[] = {
      {"Button", &SearchTest::hidden},  // inactive ones too, depth first
      {"Bar/Button", &SearchTest::shown},
      {"Canvas/Bar/Button", &SearchTest::shown},
      {"/Canvas/Bar/Button", &SearchTest::shown},
      {"/Bar/Button", nullptr},
      {"Keeper/Button", &SearchTest::kept},
      {"utton", nullptr},
      {"ar/Button", nullptr},
      {"Bar/Gone", nullptr},
      {"Canvas/Bar/Button/", nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(world().FindByPath(c.path), c.expected ? this->*c.expected : nullptr) << c.path;
}

TEST_F(SearchTest, TagAndTypeSearchesSeeOnlyActiveBranchesUntilOneOpens) {
  // One of the three "Press" objects remains: "hidden" is below an inactive panel and "gone" is
  // being destroyed.
  EXPECT_EQ(world().FindWithTag("Press"), shown);
  EXPECT_EQ(Names(world().FindGameObjectsWithTag("Press")), std::vector<std::string>{"Canvas/Bar/Button"});
  EXPECT_EQ(world().FindObjectOfType<Marker>(), shown->GetComponent<Marker>());
  EXPECT_EQ(world().FindObjectsOfType<Marker>().size(), 1u);
  // Inactive objects count here, but the one being destroyed still does not, hence 2 of the 3
  // Markers.
  EXPECT_EQ(world().FindObjectsOfTypeAll<Marker>().size(), 2u);

  panel->SetActive(true);
  // Panel was created before Bar, so its button now comes first, and the same search gives another
  // answer than before.
  EXPECT_EQ(world().FindWithTag("Press"), hidden);
  EXPECT_EQ(Names(world().FindGameObjectsWithTag("Press")),
            (std::vector<std::string>{"Canvas/Panel/Button", "Canvas/Bar/Button"}));
  EXPECT_EQ(world().FindObjectOfType<Marker>(), hidden->GetComponent<Marker>());
}

TEST_F(SearchTest, AWalkVisitsDepthFirstAndAVisitorThatAnswersFalseEndsIt) {
  std::vector<std::string> all, active, untilBar;
  // This visitor returns nothing, so the walk runs to its end. Walk includes the inactive Panel
  // and its button, while WalkActive leaves out that whole branch.
  world().Walk([&](GameObject* o) { all.push_back(o->name); });
  world().WalkActive([&](GameObject* o) { active.push_back(o->name); });
  world().Walk([&](GameObject* o) {
    untilBar.push_back(o->name);
    // False ends the whole walk and not just the branch: neither Bar's button nor Keeper, a
    // separate root, is visited afterwards.
    return o->name != "Bar";
  });
  EXPECT_EQ(all, (std::vector<std::string>{"Canvas", "Panel", "Button", "Bar", "Button", "Keeper", "Button"}));
  EXPECT_EQ(active, (std::vector<std::string>{"Canvas", "Bar", "Button", "Keeper", "Button"}));
  EXPECT_EQ(untilBar, (std::vector<std::string>{"Canvas", "Panel", "Button", "Bar"}));
}

}  // namespace
}  // namespace search_test
