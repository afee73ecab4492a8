// The viewing screen: the slot list, the saved building rebuilt in the building
// area, and the photo and back buttons.
#pragma once

#include "game/scenes/Scenes.h"

namespace game {

/// Assembles the viewing scene. The build templates must be registered first
/// (RegisterBuildTemplates), for the generic sprite part.
void BuildViewingScene();

}  // namespace game
