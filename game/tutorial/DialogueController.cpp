/*
 * Walks a dialogue graph node by node, raising events for speech, choices and the end. Play, Next,
 * SelectChoice and Tick each clear the current wait, set the next node and hand over to Pump,
 * which runs until a node has to wait or the dialogue ends. Set nodes write the variables that
 * Branch nodes read, and Play keeps their values from one graph to the next.
 */
#include "game/tutorial/DialogueController.h"

#include "engine/core/Log.h"

namespace game {

void DialogueController::Play(std::shared_ptr<const DialogueGraph> graph) {
  graph_ = std::move(graph);
  ended_ = false;
  waiting_ = Waiting::None;
  if (!graph_) {
    Finish();
    return;
  }
  current_ = graph_->start;
  Pump();
}

const DialogueNode* DialogueController::Current() const {
  if (!graph_ || current_ < 0 || current_ >= static_cast<int>(graph_->nodes.size())) return nullptr;
  return &graph_->nodes[static_cast<size_t>(current_)];
}

void DialogueController::Next() {
  if (ended_ || waiting_ != Waiting::Next) return;
  waiting_ = Waiting::None;
  // An index of -1 makes Current() return null, which Pump treats as the end of the dialogue.
  current_ = Current() ? Current()->next : -1;
  Pump();
}

void DialogueController::SelectChoice(int index) {
  const DialogueNode* node = Current();
  if (ended_ || waiting_ != Waiting::Choice || !node) return;
  if (index < 0 || index >= static_cast<int>(node->choices.size())) {
    engine::Log::Info("Dialogue: there is no choice " + std::to_string(index) + " at \"" + node->id + "\".");
    return;
  }
  waiting_ = Waiting::None;
  current_ = node->choices[static_cast<size_t>(index)].next;
  Pump();
}

void DialogueController::Tick(float deltaSeconds) {
  if (ended_ || waiting_ != Waiting::Seconds) return;
  // Overshoot is dropped: a 0.5 s wait ticked by 0.3 s ends on the second tick, and the extra 0.1
  // s is not carried over.
  secondsLeft_ -= deltaSeconds;
  if (secondsLeft_ > 0) return;
  waiting_ = Waiting::None;
  current_ = Current() ? Current()->next : -1;
  Pump();
}

bool DialogueController::GetBool(const std::string& name) const {
  // A variable that was never set reads as false, so a Branch on it takes elseNext.
  auto it = variables_.find(name);
  return it != variables_.end() && it->second;
}

// Handlers may call Next or SelectChoice from inside an event; they only clear the
// wait, and this loop carries on, so a long dialogue never nests calls.
void DialogueController::Pump() {
  if (pumping_) return;
  pumping_ = true;
  int steps = 0;
  while (!ended_ && waiting_ == Waiting::None) {
    // The count covers one whole run of the loop, including steps that handlers advance through
    // Next or SelectChoice.
    if (++steps > kMaxStepsWithoutPause) {
      engine::Log::Info("Dialogue \"" + graph_->name + "\" runs round in circles; it is stopped.");
      Finish();
      break;
    }
    const DialogueNode* node = Current();
    if (!node) {
      Finish();
      break;
    }
    const int here = current_;
    onNodeEntered.Invoke(*node);
    if (ended_ || current_ != here) continue;
    const DialogueSpeaker* speaker = graph_->Speaker(node->speaker);
    switch (node->kind) {
      case DialogueNode::Kind::Say:
        // Set before the event, so that a handler's Next is accepted and not overwritten
        // afterwards.
        waiting_ = Waiting::Next;
        onSpeech.Invoke(speaker, node->text);
        break;
      case DialogueNode::Kind::Choice:
        waiting_ = Waiting::Choice;
        onChoice.Invoke(speaker, node->text, node->choices);
        break;
      case DialogueNode::Kind::Set:
        for (const auto& [name, value] : node->assignments) variables_[name] = value;
        current_ = node->next;
        break;
      case DialogueNode::Kind::Branch:
        current_ = GetBool(node->variable) ? node->next : node->elseNext;
        break;
      case DialogueNode::Kind::Wait:
        waiting_ = Waiting::Seconds;
        secondsLeft_ = node->seconds;
        break;
      case DialogueNode::Kind::End:
        Finish();
        break;
    }
  }
  pumping_ = false;
}

void DialogueController::Finish() {
  if (ended_) return;
  ended_ = true;
  waiting_ = Waiting::None;
  onEnded.Invoke();
}

}  // namespace game
