/*
 * Copies the app version into the label once at start; with no label set, it only logs a line
 * naming its object.
 */
#include "game/scenery/VersionHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace game {

ZV_REGISTER_COMPONENT(game::VersionHandler)

void VersionHandler::Start() {
  if (engine::ui::Text* label = versionText.Get())
    label->text = engine::Screen::AppVersion();
  else
    engine::Log::Info("VersionHandler: '" + Owner()->name + "' has no versionText label");
}

}  // namespace game
