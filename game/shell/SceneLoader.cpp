#include "game/shell/SceneLoader.h"

#include <cmath>

#include "engine/ui/Slider.h"
#include "game/shell/AdmobManager.h"

namespace game {

void SceneLoader::Reflect(engine::Reflector& r) {
  r.Field("loadingScreen", loadingScreen);
  r.Field("loadingBar", loadingBar);
}

void SceneLoader::LoadScene(const std::string& sceneName) {
  // A second tap on a menu button while the bar runs must not start a race of two loads.
  if (loading_) {
    engine::Log::Info("Already loading a scene; \"" + sceneName + "\" is ignored.");
    return;
  }
  loading_ = true;
  StartRoutine(LoadAsynchronously(sceneName));
  if (AdmobManager::Instance) AdmobManager::Instance->HideBannerAd();
}

float SceneLoader::MoveTowards(float p, float target, float step) {
  if (std::fabs(target - p) <= step) return target;
  return target > p ? p + step : p - step;
}

void SceneLoader::SetBar(float value) {
  if (loadingBar) loadingBar->SetValue(value);
}

engine::Routine SceneLoader::LoadAsynchronously(std::string sceneName) {
  SetBar(0);
  if (loadingScreen) loadingScreen->SetActive(true);
  std::shared_ptr<engine::SceneLoadOperation> operation = engine::World::Current().LoadSceneAsync(sceneName);
  operation->allowSceneActivation = false;
  float p = 0;
  while (!operation->isDone) {
    p = MoveTowards(p, operation->progress, engine::Time::deltaTime);
    SetBar(p);
    if (p >= kActivationProgress) {
      SetBar(1);
      operation->allowSceneActivation = true;
    }
    co_await engine::NextFrame{};
  }
  // A scene change that went through ended this routine with the old scene, so
  // reaching here means it failed (the engine has said why): give the screen back.
  if (loadingScreen) loadingScreen->SetActive(false);
  loading_ = false;
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::SceneLoader)
