// A simple particle fountain: emits at a steady rate in a cone, each particle
// flying straight (with optional gravity) and fading out over its lifetime.
// Random choices come from the engine's seeded generator, so runs repeat.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SimulationSpace { Local, World };

class ParticleEmitter final : public Renderer {
  ZV_COMPONENT(ParticleEmitter)
 public:
  static constexpr std::array<std::string_view, 2> kSpaceNames{"Local", "World"};

  int maxParticles = 100;
  /// Particles per second.
  float emissionRate = 10.f;
  /// Seconds each particle lives.
  float lifetime = 1.f;
  /// World units per second.
  float startSpeed = 1.f;
  /// The middle of the cone (local to the object), and its full width in degrees.
  Vector2 direction{0, 1};
  float spreadDegrees = 30.f;
  /// Diameter in world units.
  float startSize = 0.2f;
  Color color = Color::White();
  /// World units per second squared.
  Vector2 gravity;
  SimulationSpace simulationSpace = SimulationSpace::World;
  bool emitting = true;
  /// Drawn for each particle; a soft round dot when null.
  std::shared_ptr<Sprite> sprite;

  /// Emits `count` particles now.
  void Emit(int count);
  void Clear() { particles_.clear(); }
  int LiveCount() const { return static_cast<int>(particles_.size()); }
  std::vector<Vector3> LiveParticlePositions() const;

  void Reflect(Reflector& r) override;
  void OnAfterLoad() override;
  void Update() override;
  void Draw(RenderDevice& device, const CameraView& view) override;

  /// The soft dot used when no sprite is set.
  static std::shared_ptr<Sprite> DefaultDot();

 private:
  struct Particle {
    Vector2 position;  // in the simulation space
    Vector2 velocity;
    float age = 0;
    float size = 0;
  };
  Vector3 ToWorld(Vector2 p) const;

  std::vector<Particle> particles_;
  float emitDebt_ = 0;
  std::string spritePath_;
};

}  // namespace engine
