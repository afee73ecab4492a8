// The type-once label: Tobrik's line writes itself over the time of his voice,
// then stays whole until the next line.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TypeOnceUI.h"
#include "support/EngineFixture.h"

namespace tutorial_test {
namespace {

using engine::GameObject;
using game::TypeOnceUI;

using testing_support::kFrame;

class TypeOnceUITest : public testing_support::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* o = GameObject::Create("Line");
    o->AddComponent<engine::RectTransform>();
    label = o->AddComponent<engine::ui::Text>();
    typer = o->AddComponent<TypeOnceUI>();
    typer->_targetText = label;
  }
  engine::ui::Text* label = nullptr;
  TypeOnceUI* typer = nullptr;
};

TEST_F(TypeOnceUITest, WritesOnceInTheGivenTimeThenStays) {
  struct Case {
    const char* label;
    std::string text;
    float seconds;
    float done;  // when the whole text stands
  };
  const Case cases[] = {
      {"in time with a voice", "Tap the roof!", 1.f, 1.f},
      {"at its own pace", "Hello", 0, 5 / TypeOnceUI::kDefaultLettersPerSecond},
      {"letters of more than one byte", "Grüße", 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    typer->Type(c.text, c.seconds);
    EXPECT_EQ(label->text, "");
    double start = engine::Time::time;
    size_t longest = 0;
    while (label->text != c.text && engine::Time::time - start < 5) {
      engine->Step(kFrame);
      // It only ever grows, one whole letter at a time, from the start of the line.
      EXPECT_EQ(c.text.rfind(label->text, 0), 0u) << label->text;
      EXPECT_GE(label->text.size(), longest);
      longest = label->text.size();
    }
    EXPECT_NEAR(engine::Time::time - start, c.done, kFrame + 1e-4);
    // And then it stays: this is not the re-typing typewriter.
    for (int frame = 0; frame < 300; ++frame) engine->Step(kFrame);
    EXPECT_EQ(label->text, c.text);
    EXPECT_FALSE(typer->IsTyping());
  }
}

TEST_F(TypeOnceUITest, ANewLineStartsOverAndFinishShowsItAll) {
  typer->Type("First line", 2.f);
  for (int frame = 0; frame < 30; ++frame) engine->Step(kFrame);
  EXPECT_FALSE(label->text.empty());
  EXPECT_NE(label->text, "First line");
  typer->Type("Second", 2.f);
  EXPECT_EQ(label->text, "");
  engine->Step(kFrame);
  EXPECT_EQ(label->text, "S");
  typer->Finish();
  EXPECT_EQ(label->text, "Second");
  // Switching the label off mid-line leaves the whole line behind.
  typer->Type("Third", 2.f);
  engine->Step(kFrame);
  label->Owner()->SetActive(false);
  EXPECT_EQ(label->text, "Third");
}

}  // namespace
}  // namespace tutorial_test
