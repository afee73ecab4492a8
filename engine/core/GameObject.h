// A named, tagged object in a scene: a transform, ordered children and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class World;

class GameObject final : public Object {
 public:
  static constexpr const char* kUntagged = "Untagged";

  /// Makes an object in the current scene (under `parent` when given). Outside a
  /// scene build, components added to it wake at once.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);

  /// Copies a template (or any object) with its whole subtree and components.
  /// Creation and enable call-ins of the copy run inside this call.
  static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  static GameObject* Instantiate(const GameObject& original, Vector3 worldPosition, float worldAngle,
                                 GameObject* parent = nullptr);

  /// Destroys the object (and its subtree) at the end of this frame's update. It
  /// leaves every search at once.
  static void Destroy(GameObject* object);

  /// A dormant object outside every scene, to build a template from.
  static std::unique_ptr<GameObject> NewTemplateObject(std::string name);
  /// Hangs a dormant tree under this template object as its last child.
  void AdoptTemplateChild(std::unique_ptr<GameObject> child);

  ~GameObject() override;

  std::string name;
  std::string tag = kUntagged;

  // Local transform: position (z is depth; smaller is nearer), angle about the
  // axis facing the viewer in degrees, and scale.
  Vector3 localPosition;
  float localAngle = 0;
  Vector3 localScale = Vector3::One();

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  /// True once Destroy was called (the object is already out of searches).
  bool IsDestroying() const { return destroying_; }
  /// Templates live outside every scene and never get call-ins.
  bool IsTemplate() const { return world_ == nullptr; }

  GameObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  GameObject* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  GameObject* FindChild(std::string_view childName) const;
  /// Moves the object under `parent` (null: a root of its scene) as the last child.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  /// Place among its siblings.
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  bool IsDescendantOf(const GameObject* ancestor) const;
  /// "A/B/C" from its root.
  std::string Path() const;

  Affine2D LocalMatrix() const { return Affine2D::TRS(localPosition, localAngle, localScale); }
  Affine2D WorldMatrix() const;
  Vector3 Position() const;
  void SetPosition(Vector3 worldPosition);
  float Angle() const;
  Vector3 LossyScale() const;

  // Components ---------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  Component* AttachComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  /// On this object or its nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  /// On this object and its descendants, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

 private:
  friend class World;
  friend class Resources;
  GameObject() = default;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  static std::unique_ptr<GameObject> CopyTree(const GameObject& source,
                                              std::vector<std::pair<ObjectId, ObjectId>>& idMap);
  static GameObject* InstantiateImpl(const GameObject& original, GameObject* parent, bool placeInWorld,
                                     Vector3 worldPosition, float worldAngle);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  World* world_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool persistent_ = false;
};

}  // namespace engine
