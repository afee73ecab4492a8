#include "game/scenes/Scenes.h"

#include "engine/core/Core.h"
#include "game/build/Catalogue.h"
#include "game/build/PartCategories.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/ViewingScene.h"

namespace game {

void RegisterScenes() {
  engine::World::RegisterScene(kMainMenuScene, [] { BuildMainMenuScene(); });
  engine::World::RegisterScene(kViewingScene, [] {
    RegisterBuildTemplates();
    BuildViewingScene();
  });
  // The build scene's catalogues are read (and their thumbnails decoded) over the
  // frames of the loading bar, one catalogue a step, so its first frame is light.
  engine::World::RegisterScene(
      kBuildScene,
      [] {
        RegisterBuildTemplates();
        BuildBuildScene();
      },
      [] {
        // The catalogues name the scene's templates, so those are made first.
        std::vector<std::function<void()>> steps{[] { RegisterBuildTemplates(); }};
        for (const PartCategory& category : kPartCategories) {
          steps.emplace_back([name = category.folder] { CategoryObjectData::Prepare(name); });
          if (std::string_view(category.folder) == parts::kBase.folder)  // the first play's bases beside the others
            steps.emplace_back([] { CategoryObjectData::Prepare(kTutorialBaseCatalogue); });
        }
        return steps;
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
