// The first-play tutorial over the build scene: Tobrik in a speech bubble with
// answer buttons, the veil with a window onto the picture panel, blockers over
// the controls the child should leave alone for now, and the DialogContainer
// that plays the first-house dialogue.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class DialogContainer;

/// Builds the tutorial under the build scene's `canvas`, just above its "Main UI",
/// from the objects the build scene names and tags ("Build Toggle", the toggles
/// under "Categories", "MainScroll", "Grid", "GameScene") and its Subscriber.
/// `dialogueName` names a file in assets/Dialogue.
DialogContainer* AddTutorial(engine::GameObject* canvas, const std::string& dialogueName = "FirstHouse");

}  // namespace game
