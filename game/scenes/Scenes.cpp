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

const std::vector<std::string>& ContentFolders() {
  static const std::vector<std::string> folders = {"Background", "Base",   "Catalogues", "Dialogue", "Door",
                                                   "Fonts",      "Foundation", "Garden", "Music",    "Quiz",
                                                   "Roof",       "Settings",   "Sounds", "UI",       "Walls",
                                                   "Window"};
  return folders;
}

}  // namespace game
