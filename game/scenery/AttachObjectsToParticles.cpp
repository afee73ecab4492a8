/*
 * Places a pool of follower objects on an emitter's live particles. Enabling finds the emitter and
 * sizes the position buffer; each late update then fills the buffer, grows the pool if needed, and
 * places or hides the followers. Disabling stops the emission and hides them, but the pool stays
 * for the next activation.
 */
#include "game/scenery/AttachObjectsToParticles.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

ZV_REGISTER_COMPONENT(game::AttachObjectsToParticles)

void AttachObjectsToParticles::Reflect(engine::Reflector& r) { r.Field("m_Template", m_Template); }

void AttachObjectsToParticles::OnEnable() {
  m_ParticleSystem = Owner()->GetComponent<engine::ParticleEmitter>();
  engine::ParticleEmitter* emitter = m_ParticleSystem.Get();
  if (!emitter) {
    engine::Log::Info("AttachObjectsToParticles: '" + Owner()->name + "' has no particle emitter");
    m_Particles.clear();
    return;
  }
  // maxParticles is read only here, so a later change counts from the next activation. A negative
  // value is taken as 0 before the cast would make it huge.
  m_Particles.assign(static_cast<size_t>(std::max(0, emitter->maxParticles)), engine::Vector3{});
  emitter->emitting = true;
}

void AttachObjectsToParticles::OnDisable() {
  if (engine::ParticleEmitter* emitter = m_ParticleSystem.Get()) emitter->emitting = false;
  for (auto& follower : m_Instances)
    if (engine::GameObject* o = follower.Get()) o->SetActive(false);
}

void AttachObjectsToParticles::LateUpdate() {
  engine::ParticleEmitter* emitter = m_ParticleSystem.Get();
  if (!emitter) return;
  const std::vector<engine::Vector3> live = emitter->LiveParticlePositions();
  // With 12 live particles and room for 10, two get no follower.
  const size_t n = std::min(live.size(), m_Particles.size());
  std::copy_n(live.begin(), n, m_Particles.begin());

  const engine::GameObject* original = m_Template.Get();
  // The flag keeps this message from being logged again every frame.
  if (!original && m_Instances.size() < n && !warnedTemplate_) {
    engine::Log::Info("AttachObjectsToParticles: '" + Owner()->name + "' has no follower template");
    warnedTemplate_ = true;
  }
  while (original && m_Instances.size() < n) m_Instances.emplace_back(engine::GameObject::Instantiate(*original, Owner()));

  const bool world = emitter->simulationSpace == engine::SimulationSpace::World;
  const engine::Affine2D toLocal = Owner()->WorldMatrix().Inverse();
  for (size_t i = 0; i < m_Instances.size(); ++i) {
    engine::GameObject* follower = m_Instances[i].Get();
    if (!follower) continue;
    if (i < n) {
      // The emitter reports world positions; a local-space emitter's particles
      // are put back into the object's space, where they were simulated.
      if (world)
        follower->SetPosition(m_Particles[i]);
      else
        follower->localPosition = toLocal.Apply(m_Particles[i]);
      // Shown only after it is placed, so it does not appear at its last position.
      follower->SetActive(true);
    } else {
      follower->SetActive(false);
    }
  }
}

}  // namespace game
