// The typewriter: what the label shows, and when, cycle after cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TypeWriterUI.h"
#include "support/EngineFixture.h"

namespace tutorial_test {
namespace {

using engine::GameObject;
using game::TypeWriterUI;

using testing_support::kFrame;

// Checks a label that types its text out over and over, by noting each change of the shown text
// and the time since the change before. Make builds the label and its writer from a case, and the
// test loop then steps the engine frame by frame and compares what it sees with the expected
// changes. Other tests interrupt the typing or leave out the label.
struct Shown {
  std::string text;
  float after;  // seconds since the previous change (one frame when the wait was 0)
};

// The text in first has to stand as soon as the object is switched on, before any frame is
// stepped; the changes follow in order.
struct TypingCase {
  const char* label;
  std::string text;
  std::string leadingChar;
  bool beforeDelay;
  float delay;
  std::string first;  // shown at once when enabled
  std::vector<Shown> changes;
};

class TypeWriterUITest : public testing_support::EngineTest {
 public:
  // The object stays inactive until every field is filled in, so the writer is first enabled with
  // its label, text, cursor and delay already in place.
  TypeWriterUI* Make(const std::string& text, const std::string& cursor = "", bool beforeDelay = false,
                     float delay = 0) {
    GameObject* o = GameObject::Create("Label");
    o->SetActive(false);
    o->AddComponent<engine::RectTransform>();
    label = o->AddComponent<engine::ui::Text>();
    label->text = text;
    auto* writer = o->AddComponent<TypeWriterUI>();
    writer->_targetText = label;
    writer->leadingChar = cursor;
    writer->leadingCharBeforeDelay = beforeDelay;
    writer->delayBeforeStart = delay;
    o->SetActive(true);
    return writer;
  }
  engine::ui::Text* label = nullptr;
};

TEST_F(TypeWriterUITest, TypesEachCharacterOnTimeAndStartsOver) {
  // With the cursor and "Hi" the label goes "H_", "Hi_", blank, "H_". With the cursor shown before
  // the delay, "_" stands alone for the half second instead of the blank. A cursor of two
  // characters comes and goes as a whole.
  const std::vector<TypingCase> cases = {
      {"defaults", "Hi", "", false, 0, "", {{"H", kFrame}, {"Hi", 0.1f}, {"", 0.1f}, {"H", kFrame}}},
      {"cursor", "Hi", "_", false, 0, "", {{"H_", kFrame}, {"Hi_", 0.1f}, {"", 0.1f}, {"H_", kFrame}}},
      {"cursor before the pause", "Hi", "_", true, 0.5f, "_",
       {{"H_", 0.5f}, {"Hi_", 0.1f}, {"_", 0.1f}, {"H_", 0.5f}}},
      {"long cursor", "ab", "<|", false, 0, "", {{"a<|", kFrame}, {"ab<|", 0.1f}, {"", 0.1f}}},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.label);
    Make(c.text, c.leadingChar, c.beforeDelay, c.delay);
    EXPECT_EQ(label->text, c.first);
    std::string last = label->text;
    double since = engine::Time::time;
    size_t seen = 0;
    // The limit is over 3 s at 1/60 s a frame, while the slowest row needs about 1.2 s, so a
    // writer that stops early ends the loop and fails the count after it.
    for (int frame = 0; frame < 200 && seen < c.changes.size(); ++frame) {
      engine->Step(kFrame);
      if (label->text == last) continue;
      const Shown& want = c.changes[seen++];
      EXPECT_EQ(label->text, want.text) << "change " << seen;
      const double took = engine::Time::time - since;
      // A change can only appear on a frame, so it may come up to one frame late but not early;
      // 1e-4 takes up rounding.
      EXPECT_GE(took, want.after - 1e-4) << want.text;
      EXPECT_LE(took, want.after + kFrame + 1e-4) << want.text;
      last = label->text;
      since = engine::Time::time;
    }
    EXPECT_EQ(seen, c.changes.size());
    GameObject::Destroy(label->Owner());
    engine->Step(kFrame);
  }
}

TEST_F(TypeWriterUITest, SwitchingOffMidCycleShowsTheWholeText) {
  struct OffCase {
    const char* label;
    bool wholeObject;
  };
  for (const OffCase& c : {OffCase{"component", false}, OffCase{"object", true}}) {
    SCOPED_TRACE(c.label);
    TypeWriterUI* writer = Make("Hello", "_");
    // Eight frames are about 0.13 s, enough for a letter or two at 0.1 s each but not for all
    // five.
    Frames(8);
    ASSERT_NE(label->text, "Hello_");
    if (c.wholeObject) writer->Owner()->SetActive(false);
    else writer->SetEnabled(false);
    EXPECT_EQ(label->text, "Hello");
    // Half a second is several letters' time, so a writer that was still running would have
    // changed the label by now.
    Frames(30);
    EXPECT_EQ(label->text, "Hello");
    GameObject::Destroy(label->Owner());
    engine->Step(kFrame);
  }
}

TEST_F(TypeWriterUITest, EmptyTextAndNoLabelAreHarmless) {
  Make("", "", false, 0.05f);
  Frames(20);
  EXPECT_EQ(label->text, "");

  // This writer has no label to read or write, and both running and switching it off have to cope
  // with that; pastText stays empty because there was no text to take over.
  GameObject* bare = GameObject::Create("Bare");
  auto* writer = bare->AddComponent<TypeWriterUI>();
  Frames(3);
  writer->SetEnabled(false);
  EXPECT_TRUE(writer->pastText.empty());
}

}  // namespace
}  // namespace tutorial_test
