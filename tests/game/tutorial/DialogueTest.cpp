// The dialogue runtime: the order of its events, choices, variables and pauses,
// unusable graph files, and the shipped first-house dialogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/tutorial/DialogContainer.h"
#include "game/tutorial/DialogueController.h"
#include "game/tutorial/DialogueGraph.h"
#include "support/EngineFixture.h"

namespace tutorial_test {
namespace {

using game::DialogueController;
using game::DialogueGraph;

/// Every event as one word, in the order raised; speech is read past at once.
struct Recorder {
  // The listeners below capture this, so a Recorder has to stay where it was built; a copy's
  // listeners would still write to the first one.
  DialogueController ctrl;
  std::vector<std::string> events;
  explicit Recorder(bool nextOnSpeech = true) {
    ctrl.onNodeEntered.AddListener([this](const game::DialogueNode& n) { events.push_back(">" + n.id); });
    // The event is stored before Next is called, because Next can raise the following events
    // before it returns, and they would otherwise land ahead of this line. A line without a
    // speaker is written with "?".
    ctrl.onSpeech.AddListener([this, nextOnSpeech](const game::DialogueSpeaker* s, const std::string& text) {
      events.push_back((s ? s->name : "?") + ":" + text);
      if (nextOnSpeech) ctrl.Next();
    });
    // Writes the question and the number of answers, such as "?Build?/2", and picks none, so the
    // graph rests here until a test chooses.
    ctrl.onChoice.AddListener([this](const game::DialogueSpeaker*, const std::string& text,
                                     const std::vector<game::DialogueChoice>& choices) {
      events.push_back("?" + text + "/" + std::to_string(choices.size()));
    });
    ctrl.onEnded.AddListener([this] { events.push_back("end"); });
  }
  std::string Log() const {
    std::string out;
    for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
    return out;
  }
};

// "Yes" sets roof to true, so the branch goes to "good" and its else way is not taken; "No" skips
// the variables and reaches the end through a half-second wait.
constexpr const char* kGraph = R"({
  "speakers": [{"id": "t", "name": "Tobrik", "portrait": "UI/Tobrik"}],
  "start": "hi",
  "nodes": [
    {"id": "hi", "type": "say", "speaker": "t", "text": "Hi", "next": "ask"},
    {"id": "ask", "type": "choice", "speaker": "t", "text": "Build?",
     "choices": [{"text": "Yes", "next": "yes"}, {"text": "No", "next": "pause"}]},
    {"id": "yes", "type": "set", "values": {"roof": true, "wall": false}, "next": "test"},
    {"id": "test", "type": "branch", "variable": "roof", "next": "good", "else": "pause"},
    {"id": "good", "type": "say", "speaker": "t", "text": "Good", "next": "done"},
    {"id": "pause", "type": "wait", "seconds": 0.5, "next": "done"},
    {"id": "done", "type": "end"}
  ]})";

class DialogueTest : public testing_support::EngineTest {};

TEST_F(DialogueTest, EventsComeInNodeOrderAndChoicesLeadOn) {
  struct Case {
    int choice;
    std::vector<float> ticks;
    std::string log;
  };
  // A single tick of 0.3 s is short of the 0.5 s wait, and the second brings it to 0.6 s and lets
  // the graph end. Choice 7 is out of range and leaves the question standing.
  const std::vector<Case> cases = {
      {0, {}, ">hi Tobrik:Hi >ask ?Build?/2 >yes >test >good Tobrik:Good >done end"},
      {1, {0.3f}, ">hi Tobrik:Hi >ask ?Build?/2 >pause"},
      {1, {0.3f, 0.3f}, ">hi Tobrik:Hi >ask ?Build?/2 >pause >done end"},
      {7, {}, ">hi Tobrik:Hi >ask ?Build?/2"},
  };
  auto graph = DialogueGraph::FromText(kGraph, "test");
  ASSERT_TRUE(graph);
  for (const Case& c : cases) {
    // Each case gets its own controller, so variables and events start empty while the parsed
    // graph is shared.
    Recorder r;
    r.ctrl.Play(graph);
    EXPECT_EQ(r.Log(), ">hi Tobrik:Hi >ask ?Build?/2");
    r.ctrl.SelectChoice(c.choice);
    for (float t : c.ticks) r.ctrl.Tick(t);
    EXPECT_EQ(r.Log(), c.log) << "choice " << c.choice;
  }
}

TEST_F(DialogueTest, SpeechWaitsForNextAndVariablesReadFalseUntilSet) {
  auto graph = DialogueGraph::FromText(kGraph, "test");
  Recorder r(false);
  r.ctrl.Play(graph);
  EXPECT_EQ(r.Log(), ">hi Tobrik:Hi");
  r.ctrl.SelectChoice(0);  // not offered yet
  EXPECT_EQ(r.Log(), ">hi Tobrik:Hi");
  EXPECT_FALSE(r.ctrl.GetBool("roof"));
  r.ctrl.Next();
  r.ctrl.SelectChoice(0);
  EXPECT_TRUE(r.ctrl.GetBool("roof"));
  // The graph sets this one to false, so it reads the same as "never", which no node sets.
  EXPECT_FALSE(r.ctrl.GetBool("wall"));
  EXPECT_FALSE(r.ctrl.GetBool("never"));
  // The choice ran through the set and branch nodes and stopped at "Good"; this call moves past
  // that line to the end node.
  r.ctrl.Next();
  EXPECT_TRUE(r.ctrl.IsEnded());
  EXPECT_EQ(r.events.back(), "end");
}

TEST_F(DialogueTest, AnUnusableGraphIsNamedInTheLogAndEndsQuietly) {
  struct Bad {
    const char* text;
    const char* why;
  };
  // Each row breaks one rule of the format, and its second string is a fragment to look for, so
  // the rest of the message may be worded freely.
  const std::vector<Bad> cases = {
      {"{ not json", ""},
      {"[]", "not an object"},
      {R"({"nodes": []})", "\"nodes\""},
      {R"({"nodes": [{"id": "a", "type": "sing"}]})", "unknown type"},
      {R"({"nodes": [{"id": "a", "type": "say", "text": 3}]})", "\"text\" is not text"},
      {R"({"nodes": [{"id": "a", "type": "say", "next": "b"}]})", "leads nowhere"},
      {R"({"nodes": [{"id": "a", "type": "say", "speaker": "x"}]})", "unknown speaker"},
      {R"({"nodes": [{"id": "a", "type": "choice", "choices": []}]})", "no choices"},
      {R"({"nodes": [{"id": "a", "type": "set", "values": {"k": 1}}]})", "not true or false"},
      {R"({"nodes": [{"id": "a", "type": "wait", "seconds": -1}]})", "seconds"},
      {R"({"nodes": [{"id": "a", "type": "end"}, {"id": "a", "type": "end"}]})", "named twice"},
  };
  for (const Bad& c : cases) {
    // A new capture for each row ties the count of exactly one message to this text alone; the
    // ASSERT on that count also guards the index 0 used after it.
    engine::LogCapture log;
    EXPECT_FALSE(DialogueGraph::FromText(c.text, "Dialogue/Broken")) << c.text;
    ASSERT_EQ(log.Texts().size(), 1u) << c.text;
    EXPECT_NE(log.Texts()[0].find("Dialogue/Broken"), std::string::npos) << log.Texts()[0];
    EXPECT_NE(log.Texts()[0].find(c.why), std::string::npos) << log.Texts()[0];
  }
  engine::LogCapture log;
  // A name that climbs out of its folder and a name without a file both have to give no graph and
  // leave a message.
  EXPECT_FALSE(DialogueGraph::Load("../Catalogues/Base"));
  EXPECT_FALSE(DialogueGraph::Load("NoSuchDialogue"));
  EXPECT_GE(log.Texts().size(), 2u);
  Recorder r;
  // Playing no graph still raises the end event, so a listener that waits for the end isn't left
  // hanging.
  r.ctrl.Play(nullptr);
  EXPECT_EQ(r.Log(), "end");
}

TEST_F(DialogueTest, AGraphThatLoopsWithoutPausingIsStopped) {
  // The first node sets x and the second branches on it back to the first. No speech, choice or
  // wait lies between them, so without a stop inside the controller Play would never return.
  auto graph = DialogueGraph::FromText(
      R"({"nodes": [{"id": "a", "type": "set", "values": {"x": true}, "next": "b"},
                    {"id": "b", "type": "branch", "variable": "x", "next": "a"}]})",
      "loop");
  ASSERT_TRUE(graph);
  engine::LogCapture log;
  Recorder r;
  r.ctrl.Play(graph);
  EXPECT_TRUE(r.ctrl.IsEnded());
  EXPECT_EQ(log.Count("runs round in circles"), 1u);
}

// The tutorial needs its step variables set one at a time, in order, as the child
// goes on; Tobrik speaks every line, and each line that asks for something says what.
TEST_F(DialogueTest, TheFirstHouseSetsEachStepVariableInTurnAndEnds) {
  auto graph = DialogueGraph::Load("FirstHouse");
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->stem, "FirstHouse");
  Recorder r;
  std::vector<int> stepsSeen;
  // Finds which step variable is set, or -1 for none, and notes it only when it differs from the
  // last one: states -1, -1, 0, 0, 1 are kept as -1, 0, 1. Two variables set at once fail the
  // count.
  const auto step = [&] {
    int set = -1, count = 0;
    for (int i = 0; i < game::DialogContainer::kStepCount; ++i)
      if (r.ctrl.GetBool(game::DialogContainer::StepVariable(i))) set = i, ++count;
    EXPECT_LE(count, 1);
    if (stepsSeen.empty() || stepsSeen.back() != set) stepsSeen.push_back(set);
  };
  int asks = 0;
  // Recorder's own speech listener calls Next, so the controller may already be further on when
  // this one runs; step reads the variables as they are now and not as they were at this line.
  r.ctrl.onSpeech.AddListener([&](const game::DialogueSpeaker* s, const std::string& text) {
    ASSERT_NE(s, nullptr);
    // size() counts bytes, so a letter stored in more than one byte uses up more of the 80.
    EXPECT_LE(text.size(), 80u) << "keep Tobrik's lines short: " << text;
    step();
  });
  r.ctrl.onChoice.AddListener([&](const game::DialogueSpeaker* s, const std::string& text, const auto&) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "Tobrik");
    EXPECT_LE(text.size(), 80u) << "keep Tobrik's lines short: " << text;
    step();
  });
  r.ctrl.onNodeEntered.AddListener([&](const game::DialogueNode& n) {
    step();  // the tutorial's steps run as each node is entered
    if (n.kind == game::DialogueNode::Kind::Choice) {
      EXPECT_NE(n.action.kind, game::DialogueAction::Kind::None) << n.id << " asks for nothing the hand can show";
      ++asks;
    }
  });
  r.ctrl.Play(graph);
  // Each round offers both an answer and a second of time, and the one that doesn't suit the
  // current node has no effect. The limit of 100 rounds turns a graph that gets stuck into a
  // failed check instead of an endless loop.
  for (int i = 0; i < 100 && !r.ctrl.IsEnded(); ++i) {
    r.ctrl.SelectChoice(0);
    r.ctrl.Tick(1);
  }
  EXPECT_TRUE(r.ctrl.IsEnded());
  // No step is set before the first or after the last, so three steps would read -1, 0, 1, 2, -1.
  // A skipped, repeated or swapped step breaks the match.
  std::vector<int> want = {-1};
  for (int i = 0; i < game::DialogContainer::kStepCount; ++i) want.push_back(i);
  want.push_back(-1);
  EXPECT_EQ(stepsSeen, want);
  EXPECT_GT(asks, 0);
}

// Lines can ask the child to do something; a graph that asks for what we cannot show is refused.
TEST_F(DialogueTest, ActionsAreReadAndUnknownOnesRefused) {
  auto graph = DialogueGraph::FromText(R"({"nodes": [
    {"id": "a", "type": "choice", "text": "Slide it up!", "choices": [{"text": "Ok"}],
     "action": {"do": "drag", "tag": "Roof", "onto": "RoofBase"}}]})",
                                       "test");
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->nodes[0].action.kind, game::DialogueAction::Kind::Drag);
  EXPECT_EQ(graph->nodes[0].action.tag, "Roof");
  EXPECT_EQ(graph->nodes[0].action.onto, "RoofBase");
  engine::LogCapture log;
  // An unknown action refuses the whole graph; it isn't dropped while the line is kept.
  EXPECT_FALSE(DialogueGraph::FromText(R"({"nodes": [{"id": "a", "type": "say", "text": "x",
    "action": {"do": "juggle"}}]})",
                                       "test"));
  EXPECT_EQ(log.Count("unknown action \"juggle\""), 1u);
}

}  // namespace
}  // namespace tutorial_test
