// The only way the game changes scenes: shows the loading screen, loads the next
// scene in the background and lets the bar run up smoothly before switching.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace engine {
struct SceneLoadOperation;
namespace ui {
class Slider;
}
}  // namespace engine

namespace game {

class SceneLoader final : public engine::Component {
  ZV_COMPONENT(SceneLoader)
 public:
  /// The bar is full and the new scene may come in from here on.
  static constexpr float kActivationProgress = 0.9f;

  /// The loader of the current scene; the latest created wins.
  static inline engine::Ref<SceneLoader> Instance;

  /// Hidden until a load starts.
  engine::Ref<engine::GameObject> loadingScreen;
  /// Range 0 to 1.
  engine::Ref<engine::ui::Slider> loadingBar;

  void Awake() override { Instance = this; }
  /// Deactivating the loader stops its routine, so a later load may start afresh.
  void OnDisable() override { loading_ = false; }
  void Reflect(engine::Reflector& r) override;

  /// Starts loading `sceneName` and returns at once. Ignored (with a log line)
  /// while an earlier load is still on its way.
  void LoadScene(const std::string& sceneName);
  bool IsLoading() const { return loading_; }

  /// The shown progress `p` moved towards the real one `target` by at most `step`.
  static float MoveTowards(float p, float target, float step);

 private:
  engine::Routine LoadAsynchronously(std::string sceneName);
  void SetBar(float value);

  bool loading_ = false;
};

}  // namespace game
