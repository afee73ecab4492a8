// Fades and locks a whole subtree: alphas of nested groups multiply and their
// flags combine (all must allow), unless a group ignores the ones above it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
  ZV_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Reflect(Reflector& r) override;

  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  /// What the enabled groups on `object` and above it make of it.
  static Effect EffectOn(const GameObject* object);
};

}  // namespace engine
