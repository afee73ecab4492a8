// The build scene's save panel: a row of slot pictures, save and close, the
// message card that says with a picture that the building is empty, asks before
// replacing a slot, or says the house could not be kept, and the saving card
// shown while the file is written.
#pragma once

#include <string>

#include "game/persistence/SaveBuilding.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

namespace uikit {
struct SlotFace;
}

/// The slot toggles' names, which are also the slot files' names; the viewing
/// screen's slot buttons carry the same names.
inline constexpr const char* kSaveSlotNames[] = {"Slot1", "Slot2", "Slot3", "Slot4"};

/// Builds the save panel (hidden) under `canvas`, with its SaveBuilding component,
/// and makes `saveButton` open it. Returns the panel; its message card (the
/// dialogue box of the build screen) is "Save Panel/Info/Card".
engine::GameObject* BuildSavePanel(engine::GameObject* canvas, engine::ui::Button* saveButton);

/// Shows on a slot's face what its file holds: the picture of its house (drawn
/// again from the slot when it has none), the free slot's plus, or a damaged file's
/// house in pieces; says which it found.
SaveBuilding::SlotState ShowSlot(const uikit::SlotFace& face, const std::string& slotName);

}  // namespace game
