// Plays a DialogueGraph: raises node-entered, speech, choice and ended events in
// order, on the caller's thread, and keeps the dialogue's own boolean variables.
//
//   DialogueController ctrl;
//   ctrl.onSpeech.AddListener([&](const DialogueSpeaker* s, const std::string& line) { ...; ctrl.Next(); });
//   ctrl.Play(DialogueGraph::Load("FirstHouse"));
//   every frame: ctrl.Tick(Time::deltaTime);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Event.h"
#include "game/tutorial/DialogueGraph.h"

namespace game {

class DialogueController {
 public:
  /// Set and branch nodes taken in one go without a pause; more means a loop in the graph.
  static constexpr int kMaxStepsWithoutPause = 10000;

  engine::Event<const DialogueNode&> onNodeEntered;
  engine::Event<const DialogueSpeaker*, const std::string&> onSpeech;
  engine::Event<const DialogueSpeaker*, const std::string&, const std::vector<DialogueChoice>&> onChoice;
  engine::Event<> onEnded;

  /// Starts `graph` from its first node; a null graph ends at once.
  void Play(std::shared_ptr<const DialogueGraph> graph);
  /// Moves on past the speech being shown; ignored at any other moment.
  void Next();
  /// Takes choice `index` of the choice being offered; ignored when out of range.
  void SelectChoice(int index);
  /// Counts down a pause.
  void Tick(float deltaSeconds);

  /// The variable `name`; false when it was never set.
  bool GetBool(const std::string& name) const;
  void SetBool(const std::string& name, bool value) { variables_[name] = value; }

  bool IsPlaying() const { return graph_ && !ended_; }
  bool IsEnded() const { return ended_; }

 private:
  enum class Waiting { None, Next, Choice, Seconds };
  void Pump();
  void Finish();
  const DialogueNode* Current() const;

  std::shared_ptr<const DialogueGraph> graph_;
  std::map<std::string, bool, std::less<>> variables_;
  int current_ = -1;
  Waiting waiting_ = Waiting::None;
  float secondsLeft_ = 0;
  bool ended_ = false;
  bool pumping_ = false;
};

}  // namespace game
