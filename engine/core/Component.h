// The base of every behaviour attached to a GameObject, and the registry that
// lets templates name component types.
//
// Call-ins, in the order the engine runs them:
//   Awake      once, at the object's first activation (inside the copy call for templates)
//   OnEnable   each time the component becomes active in the hierarchy
//   Start      once, before its first Update
//   Update, LateUpdate   every frame while active
//   OnDisable  each time it stops being active (also before destruction)
//   OnDestroy  once, when destroyed (only if Awake ran)
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Reflector;
class Routine;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* Owner() const { return owner_; }
  /// True when enabled and the object is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  virtual std::string_view TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  /// Names the fields that templates may set and dumps may show.
  virtual void Reflect(Reflector&) {}
  /// Runs after a template's fields were read, before any call-in.
  virtual void OnAfterLoad() {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  /// Runs a stepped routine owned by this component: it runs at once up to its
  /// first wait and stops when the component is destroyed or its object deactivated.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
};

/// Factories of component types by name, filled by ZV_REGISTER_COMPONENT.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Register(std::string_view name, Factory factory);
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
};

}  // namespace engine

/// Inside a component class: its type name and its copy for templates.
#define ZV_COMPONENT(Type)                                                                    \
 public:                                                                                      \
  static constexpr std::string_view StaticTypeName() { return #Type; }                        \
  std::string_view TypeName() const override { return #Type; }                               \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
                                                                                              \
 private:

#define ZV_CONCAT_INNER(a, b) a##b
#define ZV_CONCAT(a, b) ZV_CONCAT_INNER(a, b)
/// In a component's .cpp: makes the type known to templates by its name.
#define ZV_REGISTER_COMPONENT(Type)                                                \
  namespace {                                                                      \
  const bool ZV_CONCAT(registered_, __COUNTER__) = [] {                            \
    ::engine::ComponentRegistry::Register(Type::StaticTypeName(),                  \
                                          [] { return std::make_unique<Type>(); }); \
    return true;                                                                   \
  }();                                                                             \
  }
