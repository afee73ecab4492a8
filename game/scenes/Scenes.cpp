#include "game/scenes/Scenes.h"

#include "engine/core/Core.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/ViewingScene.h"

namespace game {

void RegisterScenes() {
  engine::World::RegisterScene(kMainMenuScene, [] { BuildMainMenuScene(); });
  engine::World::RegisterScene(kViewingScene, [] {
    RegisterBuildTemplates();
    BuildViewingScene();
  });
  engine::World::RegisterScene(kBuildScene, [] {
    RegisterBuildTemplates();
    BuildBuildScene();
  });
}

std::string FirstSceneName() { return kMainMenuScene; }

}  // namespace game
