// The live scene: its root objects, the lifecycle of their components, the
// searches, queued destruction and scene changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

/// A background scene change whose activation can be held back.
struct SceneLoadOperation {
  std::string sceneName;
  /// 0 to 0.9 while the scene is prepared, in step with the work done; 0.9 once
  /// ready; 1 when done.
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
  /// The share of the bar spent waiting for the scene's content to arrive.
  float contentShare = 0;

  /// The preparation still to run, taken from the scene's preparer on the first frame.
  std::vector<std::function<void()>> steps;
  size_t stepsDone = 0;
  bool prepared = false;
};

class World {
 public:
  using SceneBuilder = std::function<void()>;
  /// Work that readies a scene before it is built (reading its files, decoding its
  /// pictures), cut into steps that a background load runs a few per frame.
  using ScenePreparer = std::function<std::vector<std::function<void()>>()>;
  /// Preparation steps run per frame headless, where frames must repeat exactly.
  static constexpr size_t kHeadlessStepsPerFrame = 4;
  /// In a window, steps run until this much of the frame is spent.
  static constexpr double kPrepareBudgetMs = 25;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world of the running engine.
  static World& Current();
  static bool HasCurrent();

  // Scenes -------------------------------------------------------------------
  static void RegisterScene(const std::string& name, SceneBuilder builder, ScenePreparer preparer = {});
  static bool HasScene(const std::string& name);
  /// How much of a scene's content is there, 0 to 1. Where content arrives after
  /// the start (the browser fetches the pictures behind the menu), a background
  /// scene change waits for 1 before it prepares the scene, and its bar follows
  /// the arrival. Without a gate every scene's content is there.
  using ContentGate = std::function<float(const std::string& scene)>;
  static void SetContentGate(ContentGate gate);
  /// Replaces the current scene at the end of this frame.
  void LoadScene(const std::string& name);
  /// Starts a scene change whose activation may be held with allowSceneActivation.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  /// Replaces the current scene now (used at start-up and by tests).
  bool LoadSceneNow(const std::string& name);
  const std::string& SceneName() const { return sceneName_; }
  /// Changes each time a scene is built, so that caches can tell a new scene has come.
  uint64_t SceneSerial() const { return sceneSerial_; }
  /// Keeps a root object alive through scene changes.
  void DontDestroyOnLoad(GameObject* object);

  /// Runs `build` with call-ins held back, then wakes and enables every active
  /// object it made, as a scene load does. Start steps follow in the next frame.
  void BuildScene(const std::string& name, const SceneBuilder& build);

  // Objects ------------------------------------------------------------------
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  bool IsBuilding() const { return buildDepth_ > 0; }

  // Searches (destroyed objects leave them at once) ------------------------------
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// First object, depth first, whose path ends with `path` ("A/B"); a leading
  /// '/' anchors the path at a root. Includes inactive objects.
  GameObject* FindByPath(std::string_view path) const;
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    WalkActive([&](GameObject* o) {
      found = o->GetComponent<T>();
      return !found;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    WalkActive([&](GameObject* o) {
      for (auto& c : o->Components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
  }
  /// Every loaded component of the type, active or not (templates excluded).
  template <class T>
  std::vector<T*> FindObjectsOfTypeAll() const {
    std::vector<T*> out;
    Walk([&](GameObject* o) {
      for (auto& c : o->Components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
  }
  /// Depth-first over every live object not being destroyed. A visitor that
  /// returns a bool ends the walk by returning false.
  template <class Visit>
  void Walk(Visit&& visit) const {
    WalkBranches(false, visit);
  }
  /// Depth-first over the objects active in the hierarchy. An inactive object's
  /// branch is passed over whole: with its panels closed, that is most of a scene.
  template <class Visit>
  void WalkActive(Visit&& visit) const {
    WalkBranches(true, visit);
  }

  // Frame steps (called by the engine) ------------------------------------------
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();
  void ProcessSceneChange();
  /// Destroys every object, persistent ones too (engine shutdown).
  void Clear();

 private:
  friend class GameObject;
  friend class Component;

  GameObject* NewObject(std::string name, GameObject* parent);
  void Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
  std::unique_ptr<GameObject> Detach(GameObject* object);
  void Activate(GameObject* object);
  void Deactivate(GameObject* object);
  void WakeComponent(Component* component);
  void DisableComponent(Component* component);
  void QueueDestroy(GameObject* object);
  void DestroyNow(GameObject* object);
  void UnloadScene();
  void CollectComponents(std::vector<ObjectId>& out) const;
  template <class Visit>
  void WalkBranches(bool activeOnly, Visit& visit) const;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<ObjectId> pendingStart_;
  std::vector<ObjectId> pendingDestroy_;
  std::string sceneName_;
  std::string requestedScene_;
  std::shared_ptr<SceneLoadOperation> asyncLoad_;
  int buildDepth_ = 0;
  uint64_t sceneSerial_ = 0;
};

template <class Visit>
void World::WalkBranches(bool activeOnly, Visit& visit) const {
  std::vector<GameObject*> stack;
  stack.reserve(64);
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->destroying_ || (activeOnly && !o->activeSelf_)) continue;
    if constexpr (std::is_same_v<std::invoke_result_t<Visit&, GameObject*>, bool>) {
      if (!visit(o)) return;
    } else {
      visit(o);
    }
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
}

}  // namespace engine
