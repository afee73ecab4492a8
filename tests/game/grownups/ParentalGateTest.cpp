// The parental gate in front of a grown-ups' panel, as the scenes assemble it.
#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "game/scenes/GrownUps.h"
#include "game/shell/PGP_CheckIcon.h"
#include "game/shell/PGP_check.h"
#include "game/shell/ParentalGatePro.h"
#include "game/shell/Questions.h"
#include "tests/game/grownups/GrownUpsFixture.h"

namespace grownups_test {
namespace {

using engine::Prefs;
using game::ParentalGatePro;
using game::Questions;

// For i = 0 this gives the question "Q0" with the right answer "right0" and the wrong ones "a0",
// "b0" and "c0". All texts differ, so a test can tell questions apart by their text. Zero gives an
// empty list.
std::vector<Questions> MakeQuestions(int n) {
  std::vector<Questions> out;
  for (int i = 0; i < n; ++i) {
    const std::string s = std::to_string(i);
    out.push_back({"Q" + s, "right" + s, "a" + s, "b" + s, "c" + s});
  }
  return out;
}

// Drives the gate as a player would: switching the guarded panel on triggers the check, the
// helpers click answer buttons, and Continue() closes the gate with success or failure. Build()
// must run first, since it fills the three pointers that everything else uses.
class GateTest : public GrownUpsTest {
 public:
  /// A scene with a grown-ups' panel behind the gate, opened by `button`.
  void Build(int questions, int needed = 3) {
    Scene([this, questions, needed] {
      button = uikit_button();
      panel = GameObject::Create("Settings", canvas);
      panel->AddComponent<engine::RectTransform>();
      gate = game::AddParentalGate(canvas, button, panel);
      // A negative count keeps the questions that AddParentalGate() supplied, while 0 really does
      // empty the list.
      if (questions >= 0) gate->QuestionList = MakeQuestions(questions);
      gate->RightQuestionsToAgree = needed;
      // The panel starts hidden so that a test's SetActive(true) is a real opening and sets off
      // the check.
      panel->SetActive(false);
    });
  }
  engine::ui::Button* uikit_button() {
    GameObject* b = GameObject::Create("Settings Button", canvas);
    b->AddComponent<engine::RectTransform>();
    // IconColor() looks this child up by name, so the name and the Image on it must stay.
    GameObject* icon = GameObject::Create("Icon", b);
    icon->AddComponent<engine::RectTransform>();
    icon->AddComponent<engine::ui::Image>()->color = {0.2f, 0.4f, 0.6f, 1};
    return b->AddComponent<engine::ui::Button>();
  }
  bool GateShown() const { return gate->Owner()->ActiveSelf(); }
  bool PanelShown() const { return panel->ActiveSelf(); }
  // The button is looked up anew for each click because the right answer moves to another place
  // from question to question.
  void RightAnswer() { gate->CorrectAnswerButton()->GetComponent<engine::ui::Button>()->onClick.Invoke(); }
  // Clicks the first sibling of the right answer's button and returns at once, so a single wrong
  // answer is given. It relies on the answer buttons sharing one parent.
  void WrongAnswer() {
    for (auto& child : gate->CorrectAnswerButton()->Parent()->Children())
      if (child.get() != gate->CorrectAnswerButton()) return child->GetComponent<engine::ui::Button>()->onClick.Invoke();
  }
  // Goes through a whole successful check. The toggles are set after the last answer and before
  // Continue(), which acts on them. The number needed is read from the gate on each turn because
  // the gate may lower it.
  void PassWith(bool session, bool forever) {
    panel->SetActive(true);
    for (int i = 0; i < gate->RightQuestionsToAgree; ++i) RightAnswer();
    gate->disableInSession->SetIsOn(session);
    gate->disableForever->SetIsOn(forever);
    gate->Continue();
  }
  /// The colour of the icon marker on the grown-up button.
  engine::Color IconColor() const {
    return button->Owner()->FindChild("Icon")->GetComponent<engine::ui::Image>()->color;
  }

  // Set by Build() and belonging to the scene, so they are stale after Restart() until Build()
  // runs again.
  engine::ui::Button* button = nullptr;
  GameObject* panel = nullptr;
  ParentalGatePro* gate = nullptr;
};

TEST_F(GateTest, ThreeRightAnswersOfThreeQuestionsShowEachOnceThenLetThePanelIn) {
  engine::LogCapture log;
  Build(3);
  panel->SetActive(true);
  // The gate switches the panel off again within the same call and shows itself instead.
  EXPECT_FALSE(PanelShown());
  ASSERT_TRUE(GateShown());
  std::set<std::string> asked;
  for (int i = 0; i < 3; ++i) {
    // Noted before the click, because the right answer moves on to the next question. A repeated
    // question would leave the set smaller than three.
    asked.insert(gate->questionTXT->text);
    // The label of the right answer's button holds the right answer.
    EXPECT_EQ(gate->CorrectAnswerButton()->GetComponentInChildren<engine::ui::Text>()->text,
              ParentalGatePro::actualQuest.CorrectAnswer);
    RightAnswer();
  }
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_TRUE(gate->allRightPanel->ActiveSelf());
  EXPECT_TRUE(log.Contains("OK! Agree"));
  // The third right answer only brings up the success panel. The guarded panel opens when
  // Continue() is called.
  gate->Continue();
  EXPECT_FALSE(GateShown());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Prefs::GetInt(ParentalGatePro::kAgreeKey), 0);
  EXPECT_TRUE(log.Contains("saving:0"));

  // Both toggles off: closing and reopening asks again.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(GateShown());
}

// After one right answer the count is 1. The wrong one sets it back to 0 but leaves the same
// question in place, and the fail panel's Continue() closes the gate without opening the guarded
// panel.
TEST_F(GateTest, AWrongAnswerKeepsTheQuestionShowsTheFailPanelAndRestartsTheCount) {
  engine::LogCapture log;
  Build(5);
  panel->SetActive(true);
  RightAnswer();
  const std::string second = gate->questionTXT->text;
  WrongAnswer();
  EXPECT_EQ(gate->questionTXT->text, second);
  EXPECT_TRUE(gate->failPanel->ActiveSelf());
  EXPECT_EQ(gate->questN, 0);
  EXPECT_TRUE(log.Contains("Wrong Answer... Closing Gate"));
  // There is one icon for each answer needed. The assertion also protects the indexing below.
  ASSERT_EQ(gate->rightAnswerIcons.size(), 3u);
  EXPECT_EQ(gate->rightAnswerIcons[0]->color, ParentalGatePro::kEarnedColor);  // lit until the next hide
  gate->Continue();  // the fail panel's OK
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(gate->rightAnswerIcons[0]->color, ParentalGatePro::kUnearnedColor);
}

// Five answers cannot come from two questions without repeats, so the gate lowers its demand to 2
// and shows two icons to match.
TEST_F(GateTest, MoreNeededThanQuestionsIsLoweredWithALogLine) {
  engine::LogCapture log;
  Build(2, 5);
  panel->SetActive(true);
  EXPECT_EQ(gate->RightQuestionsToAgree, 2);
  EXPECT_TRUE(log.Contains("<color=#FFFFFF>Number of questions reduced to: </color>2"));
  EXPECT_EQ(gate->rightAnswerIcons.size(), 2u);
}

TEST_F(GateTest, APoolRefillInsideARunRestartsTheCountAtOne) {
  Build(3);
  panel->SetActive(true);
  RightAnswer();   // second question, count 1
  WrongAnswer();   // count 0, the second question stays
  // Hides the fail panel directly, because Continue() would close the gate and end the run.
  gate->failPanel->SetActive(false);
  RightAnswer();   // third and last question of the pool, count 1
  RightAnswer();   // the pool is empty: refilled, count 0, then 1
  // Three right answers have been given in total, but the wrong answer and the refill each reset
  // the count, so success must not show yet.
  EXPECT_EQ(gate->questN, 1);
  EXPECT_FALSE(gate->allRightPanel->ActiveSelf());
}

// With four equally likely places, 40 draws would miss one of them only about once in 25,000 runs.
// NewQuest() is called directly so that no answers are counted and the gate stays open.
TEST_F(GateTest, TheRightAnswerTakesEveryPlaceOverManyQuestions) {
  Build(-1);  // the shipped questions
  panel->SetActive(true);
  std::set<size_t> places;
  for (int i = 0; i < 40; ++i) {
    gate->NewQuest();
    places.insert(gate->CorrectAnswerButton()->SiblingIndex());
  }
  EXPECT_EQ(places.size(), 4u);
}

// One combination of the two toggles and what must follow from it. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct ToggleCase {
  const char* name;
  bool session, forever;
  bool opensDirectlyAfter;     // the next guarded panel in this scene
  bool opensDirectlyNextRun;   // after the game starts again
  // The value expected under the gate's preference key after Continue(): 1 only for the lasting
  // choice.
  int stored;
};

class GateToggleTest : public GateTest, public testing::WithParamInterface<ToggleCase> {};

// Checks each choice twice, first by reopening the panel in the same scene and then after a
// restart. Install() clears the gate's class-wide fields during the restart, so only what was
// written to the preferences can still let the panel open.
TEST_P(GateToggleTest, TheChoiceOnTheSuccessPanelDecidesWhoAsksNext) {
  const ToggleCase& c = GetParam();
  Build(3);
  PassWith(c.session, c.forever);
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(Prefs::GetInt(ParentalGatePro::kAgreeKey), c.stored);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(PanelShown(), c.opensDirectlyAfter);
  EXPECT_EQ(GateShown(), !c.opensDirectlyAfter);

  // Written out explicitly because the engine is restarted without another frame being stepped.
  Prefs::Save();
  Restart();
  Build(3);
  engine::LogCapture log;
  panel->SetActive(true);
  EXPECT_EQ(PanelShown(), c.opensDirectlyNextRun);
  if (c.opensDirectlyNextRun) {
    EXPECT_FALSE(GateShown());
    const auto lines = log.Texts();
    // Stops before the unsigned subtraction below could wrap round on a shorter list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Check is disabled <color=#AAAA00>permanently</color> by User.");
    EXPECT_EQ(lines.back(), "Parental Gate pass test OK - the use of this session is allowed.");
  }
}

// "Session" opens directly now but asks again after a restart, with 0 stored. "Forever" opens
// directly both times, with 1 stored.
INSTANTIATE_TEST_SUITE_P(Choices, GateToggleTest,
                         testing::Values(ToggleCase{"Neither", false, false, false, false, 0},
                                         ToggleCase{"Session", true, false, true, false, 0},
                                         ToggleCase{"Forever", false, true, true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The icon's own colour is noted before the pass, because passing for good recolours it.
// ActivateGate() has to undo all traces of that choice: the stored flag, both toggles and the
// colour.
TEST_F(GateTest, ActivateGateAfterAChoiceForGoodArmsTheGateAgain) {
  Build(3);
  const engine::Color own = IconColor();
  PassWith(false, true);
  EXPECT_NE(IconColor(), own);
  gate->ActivateGate();
  EXPECT_EQ(Prefs::GetInt(ParentalGatePro::kAgreeKey), 0);
  EXPECT_FALSE(gate->disableForever->IsOn());
  EXPECT_FALSE(gate->disableInSession->IsOn());
  EXPECT_EQ(IconColor(), own);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_TRUE(GateShown());
}

// With both toggles off the pass counts for this one opening, so the icon must not take the colour
// of a disabled gate.
TEST_F(GateTest, AfterAOnePanelPassTheIconsShowTheGateArmed) {
  Build(3);
  const engine::Color own = IconColor();
  PassWith(false, false);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(IconColor(), own);  // the next guarded panel asks again
}

// The toggle counts only after a successful run. On the failed path Continue() must neither open
// the panel nor store the choice, even with the toggle on.
TEST_F(GateTest, AStraySwitchForGoodNeverOpensAFailedGate) {
  Build(3);
  panel->SetActive(true);
  WrongAnswer();
  gate->disableForever->SetIsOn(true);
  gate->Continue();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Prefs::GetInt(ParentalGatePro::kAgreeKey), 0);
}

// An empty list would leave a gate that nobody could pass, so the check lets the panel in. The
// second round shows that the first opening left nothing behind that blocks the next.
TEST_F(GateTest, WithNoQuestionsEveryCheckPasses) {
  Build(0);
  for (int i = 0; i < 2; ++i) {
    panel->SetActive(true);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(GateShown());
    panel->SetActive(false);
  }
}

TEST_F(GateTest, TheHelpButtonNeverRestartsOrOverlapsItsClip) {
  Build(3);
  panel->SetActive(true);
  // The clip is dereferenced further down, so the test ends here if there is none.
  ASSERT_TRUE(gate->helpSound);
  engine::AudioSystem::ClearPlayed();
  gate->helpSoundButton->onClick.Invoke();
  Frames(2);
  // Two frames after the first click the clip is still playing, so this click is ignored and the
  // play count stays at 1.
  gate->helpSoundButton->onClick.Invoke();
  EXPECT_EQ(engine::AudioSystem::Played().size(), 1u);
  gate->Destroy();
  Seconds(gate->helpSound->Length() + 0.5f);
  gate->helpSoundButton->onClick.Invoke();
  EXPECT_EQ(engine::AudioSystem::Played().size(), 1u);
}

// PGP_check alone marks the panel as guarded. With no gate to ask, it logs a warning and leaves
// the panel open.
TEST_F(GateTest, WithoutAGateAMarkedPanelStaysOpenAndSaysSo) {
  engine::LogCapture log;
  GameObject* lonely = nullptr;
  Scene([&] {
    lonely = GameObject::Create("Lonely", canvas);
    lonely->AddComponent<game::PGP_check>();
    // Hidden while the scene is built, so that the check runs on the opening below, when the scene
    // is complete.
    lonely->SetActive(false);
  });
  lonely->SetActive(true);
  EXPECT_TRUE(lonely->ActiveSelf());
  EXPECT_TRUE(log.Contains("<color=#AAAA00>Warning</color>:PGP main script no found in scene"));
}

// Quiz files --------------------------------------------------------------------------

struct QuizCase {
  const char* name;
  const char* json;
  // How many questions should be left after parsing.
  size_t kept;
};

class QuizFileTest : public GrownUpsTest, public testing::WithParamInterface<QuizCase> {};

// Text that cannot be parsed and entries that break a rule both lower the count without ending the
// parse in an error. The result is the list of questions that hold up.
TEST_P(QuizFileTest, OnlyCompleteQuestionsWithFourDifferentAnswersAreKept) {
  EXPECT_EQ(game::ParseQuizQuestions(GetParam().json, "test").size(), GetParam().kept);
}

// Apart from "Good", each case breaks one rule. In "Repeated" a wrong answer equals the right one,
// and in "NumberAnswer" the answer is a JSON number, not a string. In "OneBadOneGood" the entry 7
// is dropped and the question after it still counts, giving 1.
INSTANTIATE_TEST_SUITE_P(
    Files, QuizFileTest,
    testing::Values(
        QuizCase{"Good", R"({"questions":[{"query":"q","correctAnswer":"1","wrongAnswers":["2","3","4"]}]})", 1},
        QuizCase{"NotJson", "{questions", 0}, QuizCase{"NoList", R"({"q":[]})", 0},
        QuizCase{"NumberAnswer", R"({"questions":[{"query":"q","correctAnswer":1,"wrongAnswers":["2","3","4"]}]})", 0},
        QuizCase{"TwoWrong", R"({"questions":[{"query":"q","correctAnswer":"1","wrongAnswers":["2","3"]}]})", 0},
        QuizCase{"Repeated", R"({"questions":[{"query":"q","correctAnswer":"1","wrongAnswers":["2","1","4"]}]})", 0},
        QuizCase{"EmptyQuery", R"({"questions":[{"query":"","correctAnswer":"1","wrongAnswers":["2","3","4"]}]})", 0},
        QuizCase{"OneBadOneGood",
                 R"({"questions":[7,{"query":"q","correctAnswer":"1","wrongAnswers":["2","3","4"]}]})", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// At three answers a run, twelve questions last for four runs without a repeat. The log check
// shows that the loader did not have to drop an entry.
TEST_F(GrownUpsTest, TheShippedQuizIsWholeAndBigEnoughNotToRepeatSoon) {
  engine::LogCapture log;
  const auto questions = game::LoadQuizQuestions("ParentalGate");
  EXPECT_GE(questions.size(), 12u);
  EXPECT_FALSE(log.Contains("skipped"));
}

/// A number written out in words ("seven", "forty-five", "one hundred"), or -1.
int NumberFromWords(const std::string& text) {
  // Built once, on the first call. "hundred" is left out because it multiplies what came before
  // instead of adding to it.
  static const std::map<std::string, int> kWords{
      {"one", 1},       {"two", 2},        {"three", 3},     {"four", 4},      {"five", 5},      {"six", 6},
      {"seven", 7},     {"eight", 8},      {"nine", 9},      {"ten", 10},      {"eleven", 11},   {"twelve", 12},
      {"thirteen", 13}, {"fourteen", 14},  {"fifteen", 15},  {"sixteen", 16},  {"seventeen", 17}, {"eighteen", 18},
      {"nineteen", 19}, {"twenty", 20},    {"thirty", 30},   {"forty", 40},    {"fifty", 50},    {"sixty", 60},
      {"seventy", 70},  {"eighty", 80},    {"ninety", 90}};
  std::istringstream words(text);
  int total = 0;
  std::string word;
  while (words >> word) {
    if (word == "hundred") {
      // "hundred" needs a count from one to nine before it, so "hundred" alone and "twelve
      // hundred" both give -1.
      if (total == 0 || total > 9) return -1;
      total *= 100;
      continue;
    }
    int value = 0;
    std::istringstream parts(word);
    // Hyphenated words are added up part by part: "forty-five" is 40 + 5 = 45. A part missing from
    // the table, such as "zero" or "and", rejects the whole text.
    for (std::string part; std::getline(parts, part, '-');) {
      const auto it = kWords.find(part);
      if (it == kWords.end()) return -1;
      value += it->second;
    }
    // "two hundred forty-five" goes from 2 to 200 to 245.
    total += value;
  }
  // Text without words leaves the total at 0 and also gives -1, so callers need only test for a
  // positive result.
  return total > 0 ? total : -1;
}

TEST(QuizContentTest, EveryQuestionIsAWrittenOutSumThatItsRightAnswerSolves) {
  // A grown-up reads it at a glance; a child who cannot read yet, or cannot work
  // the sum out, has only a guess among four answers that all look alike.
  const auto questions = game::LoadQuizQuestions("ParentalGate");
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(questions.empty());
  // Group 1 is the first number, group 2 the operation and group 3 the second number. A longer sum
  // such as "one plus two plus three" still matches, but its first group then holds "plus", which
  // NumberFromWords() rejects.
  const std::regex form(R"(Grown-ups only: what is ([a-z -]+) (plus|minus|times) ([a-z -]+)\?)");
  auto digitsOnly = [](const std::string& s) {
    // The unsigned char parameter matters: std::isdigit is undefined for negative values, which a
    // plain char can hold for non-ASCII text.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  };
  for (const Questions& q : questions) {
    SCOPED_TRACE(q.Query);
    EXPECT_TRUE(std::none_of(q.Query.begin(), q.Query.end(), [](unsigned char c) { return std::isdigit(c) != 0; }));
    std::smatch m;
    ASSERT_TRUE(std::regex_match(q.Query, m, form));
    const int a = NumberFromWords(m[1]), b = NumberFromWords(m[3]);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // "forty-five minus seven" gives 45 - 7 = 38, so the right answer must read "38".
    const int expected = m[2] == "plus" ? a + b : m[2] == "minus" ? a - b : a * b;
    // A minus sign is not a digit, so a sum with a negative result fails here as well.
    for (const std::string* answer : {&q.CorrectAnswer, &q.Answer2, &q.Answer3, &q.Answer4})
      EXPECT_TRUE(digitsOnly(*answer)) << *answer;
    EXPECT_EQ(q.CorrectAnswer, std::to_string(expected));
  }
}

}  // namespace
}  // namespace grownups_test
