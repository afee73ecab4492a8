// The main menu, and the scene-change pieces other scenes borrow from it: the
// loading screen with its loader, and the round way back to the menu.
#pragma once

#include <functional>

#include "engine/core/Math.h"

#include "game/scenes/Scenes.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

/// Assembles the main menu scene.
void BuildMainMenuScene();

/// A round back button under `parent` that returns to the main menu, centred at
/// `centre` (canvas units from the parent's bottom-left), `size` across. With
/// `mayLeave`, a press leaves only when it says so (it has kept what must be kept).
engine::ui::Button* AddBackToMenuButton(engine::GameObject* parent, engine::Vector2 centre, float size,
                                        std::function<bool()> mayLeave = {});

/// A SceneLoader with its loading screen (hidden) under `canvas`. Add it last, so
/// the screen covers everything else on that canvas.
void AddLoadingScreen(engine::GameObject* canvas);

}  // namespace game
