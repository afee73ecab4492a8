#include "game/scenes/Scenes.h"

#include "engine/core/Core.h"
#include "game/scenes/MainMenuScene.h"

namespace game {

void RegisterScenes() {
  engine::World::RegisterScene(kMainMenuScene, [] { BuildMainMenuScene(); });
  engine::World::RegisterScene(kBuildScene, [] {
    RegisterBuildTemplates();
    BuildBuildScene();
  });
}

std::string FirstSceneName() { return kMainMenuScene; }

}  // namespace game
