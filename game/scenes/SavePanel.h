// The build scene's save panel: a row of slot pictures, save and close, the
// message card that says the building is empty or asks before replacing a slot,
// and the saving card shown while the file is written.
#pragma once

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

/// The slot toggles' names, which are also the slot files' names; the viewing
/// screen's slot buttons carry the same names.
inline constexpr const char* kSaveSlotNames[] = {"Slot1", "Slot2", "Slot3", "Slot4"};

/// Builds the save panel (hidden) under `canvas`, with its SaveBuilding component,
/// and makes `saveButton` open it. Returns the panel; its message card (the
/// dialogue box of the build screen) is "Save Panel/Info/Card".
engine::GameObject* BuildSavePanel(engine::GameObject* canvas, engine::ui::Button* saveButton);

}  // namespace game
