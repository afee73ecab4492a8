// A dialogue as data: speakers and a list of nodes that say a line, offer
// choices, set or test boolean variables, pause, or end. Read from
// assets/Dialogue/<Name>.dialogue.json; the controller plays it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nlohmann/json_fwd.hpp"

namespace game {

/// Who speaks: the name shown over the line and the portrait picture ("UI/Tobrik").
struct DialogueSpeaker {
  std::string id;
  std::string name;
  std::string portrait;
};

struct DialogueChoice {
  std::string text;
  int next = -1;  // node index; -1 ends the dialogue
};

/// What the child is asked to do at a line; the tutorial points at it and moves
/// on by itself once it is done (the answer button stays for those who prefer it).
struct DialogueAction {
  enum class Kind { None, Pick, Drag, Swatch, Paint, Open, Save };
  Kind kind = Kind::None;
  std::string tag;     // Pick, Drag, Paint: the part's tag
  std::string onto;    // Drag: the tag of the anchor it goes onto
  std::string target;  // Open: the control's name
  std::string shows;   // Open: the panel that opens
};

struct DialogueNode {
  enum class Kind { Say, Choice, Set, Branch, Wait, End };
  std::string id;
  Kind kind = Kind::End;
  int speaker = -1;  // index into speakers; -1 for nobody
  std::string text;
  /// Said again when the child waits at a line that asks an action; its voice is
  /// "Voice/<stem>-<node id>-remind".
  std::string remind;
  std::vector<DialogueChoice> choices;
  std::vector<std::pair<std::string, bool>> assignments;  // Set
  std::string variable;                                   // Branch
  float seconds = 0;                                      // Wait
  int next = -1;                                          // Say, Set, Wait, Branch when true
  int elseNext = -1;                                      // Branch when false
  DialogueAction action;                                  // Say, Choice
};

struct DialogueGraph {
  std::string name;
  /// The file's own name ("FirstHouse"); a line's voice is "Voice/<stem>-<node id>".
  std::string stem;
  std::vector<DialogueSpeaker> speakers;
  std::vector<DialogueNode> nodes;
  int start = 0;

  /// The graph in "Dialogue/<name>.dialogue.json"; null with a log line when the
  /// file is missing or not a well-formed graph.
  static std::shared_ptr<const DialogueGraph> Load(std::string_view name);
  /// The graph from JSON text; null with one log line naming `context` when unusable.
  static std::shared_ptr<const DialogueGraph> FromText(std::string_view text, const std::string& context);
  static std::shared_ptr<const DialogueGraph> FromJson(const nlohmann::json& document, const std::string& context);

  const DialogueSpeaker* Speaker(int index) const {
    return index >= 0 && index < static_cast<int>(speakers.size()) ? &speakers[static_cast<size_t>(index)] : nullptr;
  }
};

}  // namespace game
