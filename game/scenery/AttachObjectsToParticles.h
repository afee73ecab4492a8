// Scene objects that ride on the live particles of the emitter on the same
// object: one follower per particle, made from a template as more are needed
// and hidden (never destroyed) when there are fewer particles.
// No scene places it yet (only its tests make one): kept for particle scenery.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/ParticleEmitter.h"

namespace game {

class AttachObjectsToParticles final : public engine::Component {
  ZV_COMPONENT(AttachObjectsToParticles)
 public:
  engine::Ref<engine::GameObject> m_Template;
  engine::Ref<engine::ParticleEmitter> m_ParticleSystem;
  std::vector<engine::Ref<engine::GameObject>> m_Instances;
  /// Live particle positions (world), sized to the emitter's maximum at activation.
  std::vector<engine::Vector3> m_Particles;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;

 private:
  bool warnedTemplate_ = false;
};

}  // namespace game
