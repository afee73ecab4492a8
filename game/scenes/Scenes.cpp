#include "game/scenes/Scenes.h"

#include "engine/core/Core.h"

namespace game {

void RegisterScenes() {
  engine::World::RegisterScene(kBuildScene, [] {
    RegisterBuildTemplates();
    BuildBuildScene();
  });
}

// The build scene comes first until the main menu exists.
std::string FirstSceneName() { return kBuildScene; }

}  // namespace game
