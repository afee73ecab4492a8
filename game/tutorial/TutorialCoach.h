// Tobrik's coach: for a line that asks the child to do something (pick, drag, pick a
// colour, paint, open, save), it readies the scene for it, says where the hand shows
// it and sees when the child has done it. It works on the controls it is handed when
// the scene is built, never on names looked up while the child plays.
//
//   coach.controls = ...;          // as the build scene is assembled
//   coach.Begin(node.action);      // when the line is shown
//   coach.Where();                 // each frame: where the hand goes
//   if (coach.Done()) coach.End(); // the child did it
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Toggle.h"
#include "game/tutorial/DialogueGraph.h"
#include "game/tutorial/TutorialPointer.h"

namespace game {

class SaveBuilding;
class Subscriber;

class TutorialCoach {
 public:
  /// What the child is asked to do now, on screen: where the hand goes (pixels).
  struct Target {
    bool shown = false;
    TutorialPointer::Gesture gesture = TutorialPointer::Gesture::Tap;
    engine::Rect from, to;       // `to` only for a drag
    engine::Vector2 tip, tipTo;  // where the fingertip goes
    /// The control pointed at; null for a part of the building.
    engine::GameObject* element = nullptr;
  };

  /// The controls the coach works with, handed over as the build scene is made.
  struct Controls {
    /// Closed by Tobrik before the save: the save button works only with the panels closed.
    engine::Ref<engine::ui::Toggle> buildToggle, colourToggle;
    /// Keeps the colour the child has chosen.
    engine::Ref<Subscriber> subscriber;
    /// The palette's grid, whose swatches a colour step points at.
    engine::Ref<engine::GameObject> palette;
    /// The save: its slots, its question and its confirm button.
    engine::Ref<SaveBuilding> saver;
    engine::Ref<engine::GameObject> saveConfirm;
    /// The controls the dialogue names in its "target" and "shows" fields, by those names.
    std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> named;

    /// The control the dialogue calls `name`, when it is shown; else null.
    engine::GameObject* Shown(std::string_view name) const;
  };
  Controls controls;

  /// Readies the scene for `action` and remembers how it stood, to see the change.
  /// `action` must outlive the step (it lives in the dialogue).
  void Begin(const DialogueAction& action);
  /// Forgets the action: nothing is asked any more (a panel closed for it opens again).
  void End();
  bool Asking() const { return action_ != nullptr; }
  /// Whether the child has done what the action asks.
  bool Done() const;
  /// Where the hand shows it now; not shown when there is nothing to point at.
  Target Where() const;
  /// The answer button at a step that opens a control or keeps the house (the
  /// save panel, the tick): it presses what the hand shows, so the step ends as
  /// the hand's action would, the save step only once the house is saved. False
  /// at other steps, whose answer goes straight on.
  bool AnswerForChild();

 private:
  void ClosePanels();

  const DialogueAction* action_ = nullptr;
  std::vector<engine::Ref<engine::GameObject>> before_;  // parts of the action's tag when it began
  engine::Color startColour_;
  std::string chosenSlot_;
  // Whether the chosen slot holds a house, as last read from its file.
  mutable bool slotLooked_ = false, slotKept_ = false;
  bool reopenBuild_ = false;
};

}  // namespace game
