// The first-play tutorial over the build scene: Tobrik in a speech bubble with
// answer buttons, the veil with a window onto the picture panel, blockers over
// the controls the child should leave alone for now, and the DialogContainer
// that plays the first-house dialogue, its coach and its bubble placer handed the
// build scene's controls.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class DialogContainer;
struct ScreenLayout;
class EventManager;
class Subscriber;

/// The build scene's controls the tutorial works with, as the scene makes them.
struct TutorialControls {
  engine::GameObject* mainUI = nullptr;      // the tutorial lies just above it
  engine::GameObject* categories = nullptr;  // the category toggles' block
  engine::GameObject* well = nullptr;        // the picture well the veil's window frames
  engine::GameObject* rail = nullptr;
  engine::GameObject* buildPanel = nullptr;
  engine::GameObject* backButton = nullptr;
  engine::GameObject* hideToggle = nullptr;
  engine::GameObject* zoom = nullptr;
  engine::GameObject* settingsButton = nullptr;
  EventManager* hub = nullptr;         // the mode and category toggles the steps open
  Subscriber* subscriber = nullptr;    // the save button, the palette and the chosen colour
};

/// Builds the tutorial under the build scene's `canvas`, just above its main
/// interface, working with `controls`. `dialogueName` names a file in assets/Dialogue.
DialogContainer* AddTutorial(engine::GameObject* canvas, const TutorialControls& controls,
                             const std::string& dialogueName = "FirstHouse");
/// The same over a build scene made elsewhere (only the tests do that): its controls
/// are found under `canvas` once, by the names the build scene gives them, and so is
/// its save panel.
DialogContainer* AddTutorial(engine::GameObject* canvas, const std::string& dialogueName = "FirstHouse");
/// The strip at the top of the screen (mm) that a card Tobrik leads the child through
/// leaves to his bubble.
float TobrikStripMm(const ScreenLayout& layout);
/// Hands the tutorial's coach the save panel, which is built after the tutorial
/// (it draws over it).
void HandTutorialTheSavePanel(DialogContainer* tutorial, engine::GameObject* savePanel);

}  // namespace game
