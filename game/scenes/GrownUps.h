// The grown-ups' corner of the scenes: the parental gate in front of grown-up
// panels, the rate-the-game prompt and the come-back reminder.
//
//   AddParentalGate(canvas, settingsButton, settingsScreen);  // after the last panel
//   AddRatingPrompt(canvas);
//   AddReminder();
#pragma once

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

class ParentalGatePro;
class RatingSystem;

/// Puts `panelBehindTheGate` behind the parental gate: showing it (from the
/// button's own handler, or anything else) opens the quiz instead, and the panel
/// shows once the quiz is passed. The panel gains a small "ask again" control;
/// the button's icon dims while the gate is passed. Returns the gate.
ParentalGatePro* AddParentalGate(engine::GameObject* canvas, engine::ui::Button* grownUpButton,
                                 engine::GameObject* panelBehindTheGate);
/// The scene's gate panel, built under `canvas` (hidden) when there is none yet.
ParentalGatePro* EnsureParentalGate(engine::GameObject* canvas);
/// The rating prompt (hidden) and its countdown; the store page opens only
/// through the parental gate.
RatingSystem* AddRatingPrompt(engine::GameObject* canvas);
/// The reminder twelve days on, scheduled once per launch however often the scene opens.
void AddReminder();

}  // namespace game
