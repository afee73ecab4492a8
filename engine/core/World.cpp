/*
 * Runs the lifecycle of a live scene: builds it, wakes, starts and updates its components, and
 * tears objects down from a queue. Scene builders, preparers and the content gate are shared by
 * the whole process, while objects, queues and pending scene changes belong to one World. Call-ins
 * can create or destroy objects, so ObjectIds are kept and resolved again in ObjectTable before
 * further use. Waking fills pendingStart_, which RunStarts drains; QueueDestroy fills
 * pendingDestroy_, which FlushDestroyed drains. LoadScene and LoadSceneAsync just record a request
 * that ProcessSceneChange carries out.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "engine/core/AppInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace engine {
namespace {

World* currentWorld = nullptr;

// A function-local static is built on first use, so scenes can be registered during static
// initialisation, whatever the order of the source files.
std::map<std::string, World::SceneBuilder>& SceneBuilders() {
  static std::map<std::string, World::SceneBuilder> builders;
  return builders;
}

std::map<std::string, World::ScenePreparer>& ScenePreparers() {
  static std::map<std::string, World::ScenePreparer> preparers;
  return preparers;
}

World::ContentGate& Gate() {
  static World::ContentGate gate;
  return gate;
}

/// Runs the next preparation steps of a background load: a fixed number headless,
/// as many as fit in the frame's budget in a window. True when all have run.
bool Prepare(SceneLoadOperation& op) {
  // The preparer is asked once per operation. A scene registered without one leaves the list
  // empty, which counts as finished at once.
  if (!op.prepared) {
    op.prepared = true;
    if (auto it = ScenePreparers().find(op.sceneName); it != ScenePreparers().end() && it->second)
      op.steps = it->second();
  }
  const bool headless = !Engine::Running() || Engine::Current().Headless();
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (size_t ran = 0; op.stepsDone < op.steps.size(); ++ran) {
    // In a window the first step runs whatever the time, so a step longer than the budget still
    // lets the load advance by one per frame.
    if (headless ? ran >= World::kHeadlessStepsPerFrame
                 : ran > 0 && std::chrono::duration<double, std::milli>(Clock::now() - start).count() >=
                                  World::kPrepareBudgetMs)
      break;
    // A step is let go of once run: what it made lives in the caches it filled.
    auto step = std::move(op.steps[op.stepsDone++]);
    if (step) step();
  }
  const bool done = op.stepsDone >= op.steps.size();
  // With contentShare 0.45 and 3 of 6 steps run, share is 0.5 and progress 0.45 + 0.45 * 0.5 =
  // 0.675; with no wait for content it would be 0.45. Testing done first avoids 0 / 0 for an empty
  // list.
  const float share = done ? 1.f : static_cast<float>(op.stepsDone) / static_cast<float>(op.steps.size());
  op.progress = op.contentShare + (0.9f - op.contentShare) * share;
  return done;
}

}  // namespace

World::World() { currentWorld = this; }

World::~World() {
  // currentWorld still points here while Clear runs, so OnDestroy call-ins can use
  // World::Current(). It is reset afterwards unless a later world has taken its place.
  Clear();
  if (currentWorld == this) currentWorld = nullptr;
}

World& World::Current() {
  if (!currentWorld) {
    std::fprintf(stderr, "%s: no engine is running\n", AppInfo::Current().id.c_str());
    std::abort();
  }
  return *currentWorld;
}

bool World::HasCurrent() { return currentWorld != nullptr; }

// Scenes -----------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder, ScenePreparer preparer) {
  // Registering a name again replaces both entries, so an omitted preparer also removes the
  // earlier one.
  SceneBuilders()[name] = std::move(builder);
  ScenePreparers()[name] = std::move(preparer);
}

bool World::HasScene(const std::string& name) { return SceneBuilders().contains(name); }

void World::SetContentGate(ContentGate gate) { Gate() = std::move(gate); }

// Just records the name: a second call before ProcessSceneChange replaces the first, and an empty
// name requests nothing.
void World::LoadScene(const std::string& name) { requestedScene_ = name; }

// Takes the place of a load still under way, whose operation then no longer advances. The name is
// checked later, in ProcessSceneChange.
std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& name) {
  asyncLoad_ = std::make_shared<SceneLoadOperation>();
  asyncLoad_->sceneName = name;
  return asyncLoad_;
}

bool World::LoadSceneNow(const std::string& name) {
  auto it = SceneBuilders().find(name);
  // Checked before anything is unloaded, so an unknown name leaves the current scene standing.
  if (it == SceneBuilders().end()) {
    Log::Error("There is no scene called \"" + name + "\".");
    return false;
  }
  Prefs::Save();  // what was held back while a slider moved is kept before the scene goes
  // The old scene's OnDisable and OnDestroy call-ins finish here, before the builder makes its
  // first object.
  UnloadScene();
  SceneBuilder builder = it->second;  // a copy: the builder may register scenes
  BuildScene(name, builder);
  return true;
}

void World::BuildScene(const std::string& name, const SceneBuilder& build) {
  sceneName_ = name;
  ++sceneSerial_;
  // A depth rather than a flag, so that a build nested in another leaves IsBuilding() true until
  // the outer one ends.
  ++buildDepth_;
  build();
  --buildDepth_;
  // Every active object wakes and is enabled before any start step runs.
  std::vector<ObjectId> roots;
  // Ids, because an Awake may add or destroy roots during the loop below. Persistent roots from
  // earlier scenes are listed too; awoken_ and enableCalled_ keep their components from being
  // called in twice.
  for (auto& r : roots_) roots.push_back(r->Id());
  for (ObjectId id : roots)
    if (auto* o = static_cast<GameObject*>(ObjectTable::Resolve(id)); o && !o->IsDestroying()) Activate(o);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // UnloadScene looks at the persistent_ flag of roots alone, so a child has to become a root to
  // survive.
  if (object->parent_) object->SetParent(nullptr, true);
  object->persistent_ = true;
}

void World::UnloadScene() {
  std::vector<GameObject*> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.push_back(r.get());
  // Queueing marks objects and leaves roots_ as it is; the flush then removes them, along with
  // anything queued earlier.
  for (GameObject* o : doomed) QueueDestroy(o);
  FlushDestroyed();
}

void World::ProcessSceneChange() {
  if (asyncLoad_) {
    auto op = asyncLoad_;
    if (!HasScene(op->sceneName)) {
      Log::Error("There is no scene called \"" + op->sceneName + "\".");
      // An unknown scene also ends as done, so a caller polling isDone does not wait forever.
      op->isDone = true;
      asyncLoad_.reset();
    } else if (const float arrived = !op->prepared && Gate() ? std::clamp(Gate()(op->sceneName), 0.f, 1.f) : 1.f;
               arrived < 1.f) {
      // Half of the bar is the wait for the content, the other half its preparation.
      op->contentShare = 0.45f;
      // Content half arrived gives 0.45 * 0.5 = 0.225. The max keeps the bar from moving back if
      // the gate later reports less.
      op->progress = std::max(op->progress, op->contentShare * arrived);
    } else if (!op->prepared || op->stepsDone < op->steps.size()) {
      // Prepared over several frames; the frame that finishes does not also build.
      Prepare(*op);
    } else if (op->allowSceneActivation) {
      // Cleared before the load, so that a LoadSceneAsync made by the new scene's builder or Awake
      // steps is kept. The local op keeps the operation alive meanwhile.
      asyncLoad_.reset();
      LoadSceneNow(op->sceneName);
      op->progress = 1.f;
      op->isDone = true;
    }
  }
  if (!requestedScene_.empty()) {
    std::string name;
    // The swap empties the request first, so a LoadScene made while this scene is being built
    // stays for the next call.
    name.swap(requestedScene_);
    LoadSceneNow(name);
  }
}

void World::Clear() {
  std::vector<GameObject*> doomed;
  for (auto& r : roots_) doomed.push_back(r.get());
  for (GameObject* o : doomed) QueueDestroy(o);
  FlushDestroyed();
  roots_.clear();
  pendingStart_.clear();
}

// Objects ------------------------------------------------------------------------

GameObject* World::NewObject(std::string name, GameObject* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject());
  object->name = std::move(name);
  GameObject* raw = object.get();
  Adopt(std::move(object), parent);
  return raw;
}

// Takes ownership and links the object under parent, or as a root when parent is null. It wakes
// nothing; that is left to Activate.
void World::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  object->world_ = this;
  // Children of a copy belong to this world too.
  std::vector<GameObject*> stack;
  for (auto& c : object->children_) stack.push_back(c.get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->world_ = this;
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  object->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(object));
  else
    roots_.push_back(std::move(object));
}

// Hands ownership back to the caller, so dropping the result frees the object and its children.
// Gives null when the object is not in its parent's list.
std::unique_ptr<GameObject> World::Detach(GameObject* object) {
  auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == object; });
  if (it == siblings.end()) return nullptr;
  auto owned = std::move(*it);
  siblings.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

// Awake runs once in a component's life, OnEnable at each change to active and enabled. The id is
// resolved again after both, since the call-in may have freed the component.
void World::WakeComponent(Component* c) {
  const ObjectId id = c->Id();
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (!ObjectTable::Resolve(id)) return;
  }
  if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && c->owner_->ActiveInHierarchy()) {
    c->enableCalled_ = true;
    c->OnEnable();
    if (!ObjectTable::Resolve(id)) return;
    // A component disabled and enabled again before its start is queued twice; RunStarts drops the
    // second entry by its started_ flag.
    if (!c->started_) pendingStart_.push_back(id);
  }
}

void World::DisableComponent(Component* c) {
  // Pairs OnDisable with an earlier OnEnable. The flag is cleared before the call-in, so disabling
  // again from inside it does nothing.
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

void World::Activate(GameObject* object) {
  if (!object->ActiveInHierarchy() || object->destroying_) return;
  const ObjectId id = object->Id();
  // Index loops: a call-in may add components or children while we walk.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (c->destroyed_) continue;
    WakeComponent(c);
    // Stops when the call-in freed this object or made it inactive; going on would read freed
    // memory or wake parts of an inactive branch.
    if (!ObjectTable::Resolve(id) || !object->ActiveInHierarchy()) return;
  }
  for (size_t i = 0; i < object->children_.size(); ++i) {
    Activate(object->children_[i].get());
    if (!ObjectTable::Resolve(id) || !object->ActiveInHierarchy()) return;
  }
}

// Leaves enabled_ untouched, so a later Activate enables the same components again. Routines are
// stopped even for components that were not enabled.
void World::Deactivate(GameObject* object) {
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    DisableComponent(c);
    if (Engine::Running()) Engine::Current().Routines().StopOwnedBy(c->Id());
  }
  for (size_t i = 0; i < object->children_.size(); ++i) Deactivate(object->children_[i].get());
}

void World::QueueDestroy(GameObject* object) {
  if (object->destroying_) return;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // The whole subtree is marked at once, which hides it from searches before the flush. Only the
    // top object is queued, as DestroyNow takes its children along.
    o->destroying_ = true;
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  pendingDestroy_.push_back(object->Id());
}

void World::DestroyNow(GameObject* object) {
  // Disable the whole subtree first, then destroy call-ins, parent before child.
  Deactivate(object);
  // The list grows while it is walked, giving breadth-first order: a parent comes before its
  // children.
  std::vector<GameObject*> order{object};
  for (size_t i = 0; i < order.size(); ++i)
    for (auto& c : order[i]->children_) order.push_back(c.get());
  std::vector<ObjectId> ids;
  for (GameObject* o : order) ids.push_back(o->Id());
  for (ObjectId id : ids) {
    auto* o = static_cast<GameObject*>(ObjectTable::Resolve(id));
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      // Set before OnDestroy so the call-in cannot run twice. Routines are stopped again in case a
      // call-in started one after Deactivate, and a component that never woke gets no OnDestroy.
      c->destroyed_ = true;
      if (Engine::Running()) Engine::Current().Routines().StopOwnedBy(c->Id());
      if (c->awoken_) c->OnDestroy();
    }
  }
  if (ObjectTable::Resolve(ids.front())) Detach(object);  // frees the subtree
}

void World::FlushDestroyed() {
  // Repeats because OnDestroy may queue more objects. An id whose object went with its parent
  // earlier in the batch no longer resolves and is skipped.
  while (!pendingDestroy_.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(pendingDestroy_);
    for (ObjectId id : batch)
      if (auto* o = static_cast<GameObject*>(ObjectTable::Resolve(id))) DestroyNow(o);
  }
}

// Searches ---------------------------------------------------------------------------

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  WalkActive([&](GameObject* o) {
    if (o->tag == tag) found = o;
    return !found;
  });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  WalkActive([&](GameObject* o) {
    if (o->tag == tag) out.push_back(o);
  });
  return out;
}

GameObject* World::FindByPath(std::string_view path) const {
  const bool anchored = !path.empty() && path.front() == '/';
  if (anchored) path.remove_prefix(1);
  GameObject* found = nullptr;
  Walk([&](GameObject* o) {
    // A path ends with its object's name, which rules out most objects before
    // their path is put together.
    if (!path.ends_with(o->name) && !std::string_view(o->name).ends_with(path)) return true;
    const std::string full = o->Path();
    if (anchored) {
      if (full == path) found = o;
    } else if (full == path ||
               (full.size() > path.size() && full.ends_with(path) && full[full.size() - path.size() - 1] == '/')) {
      // The character before the match must be a separator: "A/B" finds "Root/A/B", where index 8
      // - 3 - 1 = 4 holds '/', but not "Root/XA/B", where index 5 holds 'X'.
      found = o;
    }
    return !found;
  });
  return found;
}

// Frame steps ------------------------------------------------------------------------

void World::CollectComponents(std::vector<ObjectId>& out) const {
  // Requiring started_ keeps Update and LateUpdate from running before Start has been called.
  WalkActive([&](GameObject* o) {
    for (auto& c : o->Components())
      if (c->enabled_ && c->started_ && !c->destroyed_) out.push_back(c->Id());
  });
}

void World::RunStarts() {
  // Components enabled by a Start step land in the fresh queue and are started in this same call.
  while (!pendingStart_.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(pendingStart_);
    for (ObjectId id : batch) {
      auto* c = static_cast<Component*>(ObjectTable::Resolve(id));
      // A component that is inactive now loses its place here; WakeComponent queues it again when
      // it is next enabled.
      if (!c || c->started_ || c->destroyed_ || !c->IsActiveAndEnabled() || c->owner_->destroying_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RunUpdates() {
  std::vector<ObjectId> ids;
  // A snapshot: components added by an Update wait for a later collection, and those an earlier
  // Update destroyed or disabled are skipped below.
  CollectComponents(ids);
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(ObjectTable::Resolve(id));
    if (c && !c->destroyed_ && c->IsActiveAndEnabled()) c->Update();
  }
}

void World::RunLateUpdates() {
  std::vector<ObjectId> ids;
  // Collected afresh, so components that the updates enabled again are included.
  CollectComponents(ids);
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(ObjectTable::Resolve(id));
    if (c && !c->destroyed_ && c->IsActiveAndEnabled()) c->LateUpdate();
  }
}

}  // namespace engine
