/*
 * Turns multi-touch off and sets a 60 frame target for the whole application on waking.
 */
#include "game/build/ButtonHandler.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"

namespace game {

void ButtonHandler::Awake() {
  engine::Input::SetMultiTouchEnabled(false);
  engine::Application::targetFrameRate = 60;
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::ButtonHandler)
