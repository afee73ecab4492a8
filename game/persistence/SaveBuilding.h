// Stores the child's building into the save slot chosen in the save panel: it
// refuses an empty building, asks before replacing a slot that holds a building
// (or a file that is not one),
// shows the saving panel while it works and closes the save panel once the file
// is written. The file replaces the old one crash-safe, so a slot never holds half
// a building; a picture of the house is written beside it for the slot's face.
// Every message to the child is a picture (and Tobrik's voice where he has the
// line), with the words beside it for grown-ups.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "game/build/PartCategories.h"
#include "game/persistence/GODetails.h"
#include "game/persistence/SlotStore.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Button;
class Image;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine::ui

namespace game {

class SaveBuilding final : public engine::Component {
  ZV_COMPONENT(SaveBuilding)
 public:
  // The words on each card are Tobrik's line for it (assets/Dialogue/Messages.lines.json).
  static constexpr const char* kEmptyText = "Build a house first, then keep it!";
  static constexpr const char* kOverwriteText = "A house is here. Put your new house here?";
  static constexpr const char* kFailedText = "Oops, that did not work. Try again!";
  /// Said, without a card, when the save panel opens with a house in every slot.
  static constexpr const char* kSlotsFullVoice = "SlotsFull";
  static constexpr float kSavingSeconds = 3.f;

  /// What a message says without words: its picture (in assets/UI) and Tobrik's line (in assets/Voice).
  struct Message {
    const char* text;
    const char* picture;
    const char* voice;
    /// The message asks a question that the tick answers.
    bool asks;
  };
  static constexpr Message kEmpty{kEmptyText, "UI/MessageEmptyCanvas", "EmptyCanvas", false};
  static constexpr Message kOverwrite{kOverwriteText, "UI/MessageOverwrite", "Overwrite", true};
  static constexpr Message kFailed{kFailedText, "UI/MessageSaveFailed", "SaveFailed", false};

  /// The records of the save in progress.
  std::vector<GODetails> _objectID;
  engine::Ref<engine::GameObject> savePanel;
  engine::Ref<engine::GameObject> savingPanel;
  engine::Ref<engine::GameObject> info;
  /// The building container (tagged "GameScene"): its parts are what is saved.
  engine::Ref<engine::GameObject> parent;
  engine::Ref<engine::ui::Button> buttonOverwrite;
  engine::Ref<engine::ui::Text> infoText;
  /// The picture that says the message to a child who cannot read it.
  engine::Ref<engine::ui::Image> infoPicture;
  /// Speaks Tobrik's line for a message, when the line exists.
  engine::Ref<engine::AudioSource> voice;
  /// The slot toggles; each toggle's object name is its slot name.
  engine::Ref<engine::ui::ToggleGroup> toggleGroup;

  /// Starts a save into the chosen slot, or says that the building is empty.
  void Save();
  /// The same as Save, for controls bound to this name.
  void BuildingName();
  /// The child confirmed the overwrite question: save into the chosen slot again.
  void FileOverwrite();
  /// The child declined the overwrite question (or closed a card).
  void FileOverwriteClose();
  /// Tobrik says his line "Voice/<name>", when it is recorded; cuts his line before.
  void Say(const char* name);
  /// Opens the save panel, each slot's face showing what its file holds now; true
  /// when no slot is free.
  bool OpenPanel();
  /// Opens the save panel with the could-not-save card over it: the house could not
  /// be kept (as a slot or as a draft), so the child can try a slot.
  void SayCouldNotSave();
  /// What OpenPanel does to the slot faces before the panel shows (set by the panel's
  /// builder); true when no slot is free.
  std::function<bool()> showSlots;
  /// The first slot toggle that is on, in hierarchy order; null when none is.
  engine::ui::Toggle* GetSelectedToggle() const;
  /// The stepped save for one slot name (end of frame, overwrite check, collect,
  /// 3 s of saving panel, write).
  engine::Routine SaveAsync(std::string nameOfToggle);
  /// Collects the records of every part of the building, at rest, into _objectID,
  /// single parts first (PartRecords::Collect).
  void SavedObjects();

  bool IsOverwrite() const { return isOverwrite; }
  bool IsSaving() const { return saving_; }

  /// The slot's file and the rule for slot names, as the slot store has them.
  static std::string SlotPath(std::string_view slotName);
  static bool IsSafeSlotName(std::string_view slotName);
  /// What a slot shows on the slot screens.
  using SlotState = SlotStore::State;
  /// What the slot's face shows (the slot store's reading of its file).
  static SlotState ReadSlotState(std::string_view slotName);

  void Start() override;
  void OnDisable() override;
  void Reflect(engine::Reflector& r) override;

 private:
  void ShowInfo(const Message& message);
  void StartSave();

  bool isOverwrite = false;
  // One run at a time: a second would empty the list the first is about to write.
  bool saving_ = false;
};

}  // namespace game
