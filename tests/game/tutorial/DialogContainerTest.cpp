// The tutorial over the real build scene: hidden once finished, the first house
// built step by step as the child answers, then home to the main menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/scenes/BuildTutorial.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/tutorial/ChoiceButton.h"
#include "game/tutorial/DialogContainer.h"
#include "support/EngineFixture.h"

namespace tutorial_test {
namespace {

using engine::GameObject;
using game::DialogContainer;

constexpr const char* kScene = "TutorialBuildTest";

class DialogContainerTest : public testing_support::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    engine::World::RegisterScene(kScene, [] {
      game::RegisterBuildTemplates();
      game::BuildBuildScene();
      for (const auto& root : engine::World::Current().Roots())
        if (root->name == "Interface") game::AddTutorial(root.get());
    });
    engine::World::RegisterScene("MainMenu", [] { game::BuildMainMenuScene(); });
  }
  DialogContainer* Open() {
    EXPECT_TRUE(world().LoadSceneNow(kScene));
    engine->Step();
    return DialogContainer::Instance.Get();
  }
  static GameObject* Find(const char* path) { return engine::World::Current().FindByPath(path); }
  static std::vector<game::ChoiceButton*> Choices() {
    std::vector<game::ChoiceButton*> out;
    for (const auto& child : DialogContainer::Instance->choiceList->Children())
      if (!child->IsDestroying()) out.push_back(child->GetComponent<game::ChoiceButton>());
    return out;
  }
  static bool Toggled(const char* name) {
    std::vector<GameObject*> found;
    engine::World::Current().Walk([&](GameObject* o) {
      if (o->name == name) found.push_back(o);
    });
    return !found.empty() && found[0]->GetComponent<engine::ui::Toggle>()->IsOn();
  }
  static GameObject* Tagged(const char* tag) { return engine::World::Current().FindWithTag(tag); }
};

TEST_F(DialogContainerTest, WithTheKeyPresentTheOverlayAndBlockersAreOffFromTheFirstFrame) {
  engine::Prefs::SetInt(DialogContainer::kTutorialKey, 1);
  DialogContainer* tutorial = Open();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_FALSE(tutorial->tutorialCanvas->Owner()->ActiveInHierarchy());
  ASSERT_FALSE(tutorial->tutorialBlockers.empty());
  for (const auto& blocker : tutorial->tutorialBlockers) EXPECT_FALSE(blocker->ActiveSelf()) << blocker->name;
  // Unseen, Tobrik goes no further than his greeting: he opens no panel of the child's.
  for (int frame = 0; frame < 600; ++frame) engine->Step();
  EXPECT_FALSE(Toggled("Build Toggle"));
  EXPECT_EQ(Tagged("Base"), nullptr);
}

// A child who prefers the answer buttons gets the same first house: every line
// that asks for something also offers its button, and Tobrik places the rest.
TEST_F(DialogContainerTest, TobrikBuildsTheFirstHouseThenTheMenuComesBack) {
  DialogContainer* tutorial = Open();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(tutorial->tutorialCanvas->Owner()->ActiveInHierarchy());
  for (const auto& blocker : tutorial->tutorialBlockers) EXPECT_TRUE(blocker->ActiveInHierarchy());
  EXPECT_EQ(tutorial->ActorName->text, "Tobrik");
  // He greets the child first, and waits for his voice before he goes on.
  EXPECT_TRUE(Choices().empty());
  EXPECT_FALSE(Toggled("Build Toggle"));

  int answers = 0, quiet = 0;
  for (int frame = 0; frame < 20000 && world().SceneName() != "MainMenu"; ++frame) {
    if (!Choices().empty() && ++quiet % 10 == 0) {
      Choices()[0]->button->onClick.Invoke();
      ++answers;
      if (answers == 1) {
        EXPECT_TRUE(Toggled("Build Toggle"));
      }
    }
    engine->Step();
    if (Tagged("Door") && !Tagged("Garden")) {
      // The door he places stands on the wall, not down in the foundation.
      const GameObject* door = Tagged("Door");
      const GameObject* wall = Tagged("WallBase");
      ASSERT_NE(wall, nullptr);
      EXPECT_GT(door->Position().y, wall->Position().y);
      EXPECT_LT(std::abs(door->Position().x - wall->Position().x), 3.f);
    }
    if (world().SceneName() == "MainMenu") break;
    if (Tagged("Roof") && Tagged("Roof")->Parent()->tag == std::string("RoofBase") && Tagged("Foundation")) {
      GameObject* foundation = Tagged("Foundation");
      // Right under the base, where our foundations are drawn to hang.
      EXPECT_NEAR(foundation->localPosition.x, 0, 1e-5);
      EXPECT_NEAR(foundation->localPosition.y, Tagged("Base")->localPosition.y, 1e-5);
    }
  }
  EXPECT_GE(answers, 13);
  EXPECT_EQ(world().SceneName(), "MainMenu");
  EXPECT_EQ(engine::Prefs::GetInt(DialogContainer::kTutorialKey), 1);
}

TEST_F(DialogContainerTest, TheFirstSetVariableDecidesTheStep) {
  DialogContainer* tutorial = Open();
  ASSERT_NE(tutorial, nullptr);
  tutorial->masker->alpha = 1;
  tutorial->SequenceOfTutorials();  // nothing set yet: the mask goes at once, nothing else
  EXPECT_EQ(tutorial->masker->alpha, 0);
  EXPECT_FALSE(Toggled("Build Toggle"));

  tutorial->_ctrl->SetBool("boolKey5", true);
  tutorial->_ctrl->SetBool("boolKey", true);
  tutorial->SequenceOfTutorials();
  EXPECT_TRUE(Toggled("Build Toggle"));
  EXPECT_EQ(Tagged("Wall"), nullptr);

  // In single-action mode only the action object answers "boolKey".
  GameObject* action = GameObject::Create("Action");
  action->SetActive(false);
  tutorial->oneAction = true;
  tutorial->action = {action};
  tutorial->_ctrl->SetBool("boolKey1", true);
  tutorial->SequenceOfTutorials();
  EXPECT_TRUE(action->ActiveSelf());
  EXPECT_EQ(Tagged("Base"), nullptr);
}

}  // namespace
}  // namespace tutorial_test
