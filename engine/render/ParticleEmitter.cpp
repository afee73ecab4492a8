/*
 * Simulates particles on the CPU and draws them as one batch of tinted quads. Update ages and
 * moves the live particles, drops the expired ones, then turns the emission rate into a whole
 * count for Emit, which appends to the same list that Draw reads. Positions are stored in the
 * chosen simulation space and pass through ToWorld on their way to the screen. The sprite is saved
 * as a path: Reflect exchanges the path and OnAfterLoad loads the picture from it.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace engine {

ZV_REGISTER_COMPONENT(engine::ParticleEmitter)

std::shared_ptr<Sprite> ParticleEmitter::DefaultDot() {
  // Built on the first call and shared afterwards by emitters that have no sprite.
  static std::shared_ptr<Sprite> dot = [] {
    constexpr int kSize = 32;
    Image image;
    image.width = image.height = kSize;
    image.pixels.assign(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Alpha is full up to 0.6 of the radius and reaches zero at the edge; the next line
        // smooths that ramp. At d = 0.8, a is 0.5 and the stored alpha about 128.
        const float a = Clamp01((1.f - d) * 2.5f);
        image.At(x, y)[3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255.f + 0.5f);
      }
    return Sprite::FromImage("Dot", std::move(image), kSize);
  }();
  return dot;
}

void ParticleEmitter::Reflect(Reflector& r) {
  if (sprite && !sprite->path.empty()) spritePath_ = sprite->path;
  r.Field("maxParticles", maxParticles);
  r.Field("emissionRate", emissionRate);
  r.Field("lifetime", lifetime);
  r.Field("startSpeed", startSpeed);
  r.Field("direction", direction);
  r.Field("spreadDegrees", spreadDegrees);
  r.Field("startSize", startSize);
  r.Field("color", color);
  r.Field("gravity", gravity);
  r.Enum("simulationSpace", simulationSpace, kSpaceNames);
  r.Field("emitting", emitting);
  r.Field("sprite", spritePath_);
  r.Field("sortingOrder", sortingOrder);
  r.Field("sortingLayer", sortingLayer);
}

void ParticleEmitter::OnAfterLoad() {
  if (!spritePath_.empty()) sprite = Sprite::Load(spritePath_);
}

// World particles are stored in world units already and take only their z from the owner. Local
// ones go through the owner's current matrix on each call, so they follow it as it moves.
Vector3 ParticleEmitter::ToWorld(Vector2 p) const {
  if (simulationSpace == SimulationSpace::World || !Owner()) return {p.x, p.y, Owner() ? Owner()->Position().z : 0};
  return Owner()->WorldMatrix().Apply(Vector3(p));
}

void ParticleEmitter::Emit(int count) {
  const Affine2D m = Owner() ? Owner()->WorldMatrix() : Affine2D{};
  const float base = std::atan2(direction.y, direction.x);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) {
    const float half = spreadDegrees * 0.5f * DegToRad;
    // The tiny addition keeps the upper bound above the lower one when the spread is zero.
    const float angle = base + Random::Range(-half, half + 1e-6f);
    Particle p;
    p.velocity = Vector2{std::cos(angle), std::sin(angle)} * startSpeed;
    p.size = startSize;
    if (simulationSpace == SimulationSpace::World) {
      p.position = m.Apply(Vector3{}).XY();
      p.velocity = m.ApplyVector(p.velocity);
    }
    particles_.push_back(p);
  }
}

void ParticleEmitter::Update() {
  const float dt = Time::deltaTime;
  const float life = lifetime > 0 ? lifetime : 0.f;
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity already acts in a particle's first step: from
    // rest, -10 over 0.1 s gives velocity -1 and a move of -0.1.
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });
  if (emitting && emissionRate > 0) {
    emitDebt_ += emissionRate * dt;
    const int n = static_cast<int>(emitDebt_);
    // The fraction is carried over: at 10 per second and 0.016 s frames, the seventh frame reaches
    // 1.12, emits one and keeps 0.12.
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
}

std::vector<Vector3> ParticleEmitter::LiveParticlePositions() const {
  std::vector<Vector3> out;
  out.reserve(particles_.size());
  for (auto& p : particles_) out.push_back(ToWorld(p.position));
  return out;
}

void ParticleEmitter::Draw(RenderDevice& device, const CameraView& view) {
  if (particles_.empty()) return;
  const std::shared_ptr<Sprite> picture = sprite ? sprite : DefaultDot();
  const Texture* texture = picture->GetTexture(device);
  if (!texture) return;
  const float ppu = view.PixelsPerUnit();
  // A lifetime of zero would divide by zero in the fade below.
  const float life = lifetime > 0 ? lifetime : 1.f;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(particles_.size() * 4);
  indices.reserve(particles_.size() * 6);
  const Vector2 ws = picture->WorldSize();
  const float aspect = ws.x > 0 ? ws.y / ws.x : 1.f;
  for (auto& p : particles_) {
    const Vector3 s = view.WorldToScreen(ToWorld(p.position));
    const float hw = p.size * ppu * 0.5f, hh = hw * aspect;
    Color c = color;
    c.a *= Clamp01(1.f - p.age / life);
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({{s.x - hw, s.y - hh}, c, {0, 0}});
    vertices.push_back({{s.x + hw, s.y - hh}, c, {1, 0}});
    vertices.push_back({{s.x + hw, s.y + hh}, c, {1, 1}});
    vertices.push_back({{s.x - hw, s.y + hh}, c, {0, 1}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
  }
  device.DrawGeometry(texture, vertices, indices);
}

}  // namespace engine
