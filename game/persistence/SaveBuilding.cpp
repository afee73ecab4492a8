#include "game/persistence/SaveBuilding.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/persistence/PartRecords.h"
#include "game/persistence/SlotPicture.h"

ZV_REGISTER_COMPONENT(game::SaveBuilding)

namespace game {
namespace {

void ShowSaving(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void SaveBuilding::Reflect(engine::Reflector& r) {
  r.Field("isOverwrite", isOverwrite);
  r.Field("savePanel", savePanel);
  r.Field("savingPanel", savingPanel);
  r.Field("info", info);
  r.Field("parent", parent);
  r.Field("buttonOverwrite", buttonOverwrite);
  r.Field("infoText", infoText);
  r.Field("infoPicture", infoPicture);
  r.Field("voice", voice);
  r.Field("toggleGroup", toggleGroup);
}

void SaveBuilding::Start() {
  if (!parent) parent = engine::World::Current().FindWithTag(kBuildingTag);
}

// Without this reset StartSave would refuse every press once the object is enabled again, as the
// routine that clears the flag is gone.
void SaveBuilding::OnDisable() {
  // Deactivation stops the running routine, so no run is in progress any more.
  saving_ = false;
}

void SaveBuilding::Save() { StartSave(); }

void SaveBuilding::BuildingName() { StartSave(); }

// The empty building is tested before the slot, so a child with nothing built gets that message
// even when no slot is chosen.
void SaveBuilding::StartSave() {
  if (saving_) {
    engine::Log::Info("A save is already in progress.");
    return;
  }
  if (!parent) {
    engine::Log::Info("There is no building area to save.");
    return;
  }
  if (parent->ChildCount() == 0) {
    ShowInfo(kEmpty);
    return;
  }
  engine::ui::Toggle* slot = GetSelectedToggle();
  if (!slot) {
    engine::Log::Info("No save slot is chosen.");
    return;
  }
  StartRoutine(SaveAsync(slot->Owner()->name));
}

void SaveBuilding::FileOverwrite() {
  isOverwrite = true;
  ShowSaving(info, false);
  if (voice) voice->Stop();  // the child answered: the music comes back at once
  if (saving_) return;
  if (engine::ui::Toggle* slot = GetSelectedToggle()) StartRoutine(SaveAsync(slot->Owner()->name));
}

void SaveBuilding::FileOverwriteClose() {
  isOverwrite = false;
  if (voice) voice->Stop();
}

bool SaveBuilding::OpenPanel() {
  if (!savePanel) return false;
  const bool everySlotFull = showSlots && showSlots();
  ShowSaving(info, false);
  ShowSaving(savePanel, true);
  return everySlotFull;
}

void SaveBuilding::SayCouldNotSave() {
  OpenPanel();
  ShowInfo(kFailed);
}

// Returns the first toggle that is both on and visible in the hierarchy, or null; callers must
// handle null.
engine::ui::Toggle* SaveBuilding::GetSelectedToggle() const {
  if (!toggleGroup) return nullptr;
  for (engine::ui::Toggle* t : toggleGroup->Owner()->GetComponentsInChildren<engine::ui::Toggle>())
    if (t->Owner()->ActiveInHierarchy() && t->IsOn()) return t;
  return nullptr;
}

engine::Routine SaveBuilding::SaveAsync(std::string nameOfToggle) {
  if (!IsSafeSlotName(nameOfToggle)) {
    engine::Log::Info("The save slot name \"" + nameOfToggle + "\" cannot be a file name; nothing is saved.");
    co_return;
  }
  saving_ = true;
  _objectID.clear();
  co_await engine::WaitForEndOfFrame{};

  const std::string path = SlotPath(nameOfToggle);
  // Whatever the slot's face shows as a house or as damaged is asked about; only a
  // free slot is written at once.
  if (!isOverwrite && SlotStore::AsksBeforeReplacing(SlotStore::Read(nameOfToggle))) {
    ShowInfo(kOverwrite);
    saving_ = false;
    co_return;
  }
  co_await engine::WaitForEndOfFrame{};

  ShowSaving(savingPanel, true);
  SavedObjects();
  co_await engine::WaitForSeconds{kSavingSeconds};

  const std::string document = ToJson(JsonableListWrapper<GODetails>(_objectID));
  // A slot the game could not read back would hold the house in name only.
  const bool fits = document.size() <= kMaxBuildingBytes;
  if (!fits)
    engine::Log::Info("The house is too large to be read back (" + std::to_string(_objectID.size()) +
                      " parts); the slot is left as it was.");
  const bool written = fits && engine::FileAccess::ReplaceCrashSafe(path, document);
  isOverwrite = false;
  if (written) {
    // The slot's face shows the house; a picture that cannot be written is drawn again when shown.
    SlotPicture::Write(nameOfToggle, _objectID, document);
    ShowSaving(info, false);
    ShowSaving(savingPanel, false);
    ShowSaving(savePanel, false);
  } else {
    // The old file is untouched; the save panel stays open so the child can try again.
    ShowSaving(savingPanel, false);
    ShowInfo(kFailed);
  }
  saving_ = false;
}

void SaveBuilding::SavedObjects() {
  if (!parent) return;
  std::vector<const PartCategory*> missing;
  _objectID = PartRecords::Collect(*parent, &missing);
  for (const PartCategory* category : missing) engine::Log::Info("NO " + std::string(category->tag) + " FOUND");
}

std::string SaveBuilding::SlotPath(std::string_view slotName) { return SlotStore::SlotPath(slotName); }

bool SaveBuilding::IsSafeSlotName(std::string_view slotName) { return SlotStore::IsSafeName(slotName); }

SaveBuilding::SlotState SaveBuilding::ReadSlotState(std::string_view slotName) {
  return SlotStore::Read(slotName).state;
}

void SaveBuilding::ShowInfo(const Message& message) {
  ShowSaving(info, true);
  // Only the controls that do something are shown: the tick only answers a question.
  if (buttonOverwrite) {
    buttonOverwrite->interactable = message.asks;
    buttonOverwrite->Owner()->SetActive(message.asks);
  }
  if (infoText) infoText->text = message.text;
  if (infoPicture) infoPicture->SetSprite(message.picture);
  Say(message.voice);
}

void SaveBuilding::Say(const char* name) {
  // Until a line is recorded the picture speaks alone.
  const auto line = engine::Resources::Resolve("Voice", name, ".ogg");
  if (!voice || !line || !engine::FileAccess::Exists(*line)) return;
  if (auto clip = engine::AudioClip::Load(std::string("Voice/") + name)) {
    voice->Stop();
    voice->clip = clip;
    voice->Play();  // the voice's source holds the music down while he speaks
  }
}

}  // namespace game
