// "demo:render": a small scene that shows what the renderer does — tinted,
// turned, scaled and overlapping sprites, the outline highlight, and particles.
// Run it with: zorvanta --headless --scene demo:render --frames 30 --screenshot FILE

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

/// A flat rounded card, used when the art is not there.
std::shared_ptr<Sprite> MadeSprite(const std::string& name, int w, int h, Color fill) {
  Image image;
  image.width = w;
  image.height = h;
  image.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
  // The corner radius is a fifth of the shorter side: 24 pixels for a 160 by 120 card.
  const float r = std::min(w, h) * 0.2f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Finds the point nearest to the pixel's centre inside a rectangle shrunk by the radius.
      // Distance to it is 0 in the middle and grows towards the rim, which rounds the corners
      // without treating them apart.
      const float cx = std::clamp(x + 0.5f, r, w - r), cy = std::clamp(y + 0.5f, r, h - r);
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Fades over one pixel for a smooth rim. With radius 24, the corner pixel lies about 33.2
      // away and gets 0; the middle of the left edge lies 23.5 away and gets 1.
      const float a = Clamp01(r - d + 0.5f);
      uint8_t* p = image.At(x, y);
      // The channels must lie in 0 to 1 to fit a byte. Alpha comes from the shape alone; the
      // fill's own alpha is not used.
      p[0] = static_cast<uint8_t>(fill.r * 255);
      p[1] = static_cast<uint8_t>(fill.g * 255);
      p[2] = static_cast<uint8_t>(fill.b * 255);
      p[3] = static_cast<uint8_t>(a * 255);
    }
  return Sprite::FromImage(name, std::move(image), 100);
}

std::shared_ptr<Sprite> Art(const char* path, const std::string& fallbackName, Color fallback) {
  const auto file = Resources::Resolve(path, ".png");
  // A missing file and a failed load both fall through to the made card.
  if (file && FileAccess::Exists(*file))
    if (auto sprite = Sprite::Load(path)) return sprite;
  return MadeSprite(fallbackName, 160, 120, fallback);
}

// Returns the renderer so that callers can set what the parameters leave out, such as the
// material, a flip or an uneven scale.
SpriteRenderer* Place(const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 at, float angle = 0,
                      float scale = 1, Color tint = Color::White(), int order = 0) {
  GameObject* o = GameObject::Create(name);
  o->localPosition = at;
  o->localAngle = angle;
  o->localScale = {scale, scale, 1};
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->color = tint;
  r->sortingOrder = order;
  return r;
}

void BuildRenderDemo() {
  RenderSystem::clearColor = {0.62f, 0.85f, 0.98f, 1};
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->localPosition = {0, 1.5f, -10};
  cameraObject->AddComponent<Camera>()->orthographicSize = 3.f;

  auto ground = MadeSprite("Ground", 64, 16, {0.45f, 0.78f, 0.35f, 1});
  // Order -10 keeps the ground behind the other sprites, whose orders run from 0 to 3. The uneven
  // scale replaces the uniform one Place has just set.
  Place("Ground", ground, {0, -1.5f, 5}, 0, 1, Color::White(), -10)->Owner()->localScale = {20, 8, 1};

  Place("Tree", Art("Garden/Tree_Apple", "Tree", {0.3f, 0.7f, 0.3f, 1}), {-3.6f, -1.1f, 2});
  // The tint applies to whatever Art returns, so a fallback card shows its own colour tinted too.
  Place("Bench (red)", Art("Garden/Bench", "Bench", {0.7f, 0.5f, 0.3f, 1}), {-1.2f, -1.0f, 1}, 0, 1,
        {1, 0.45f, 0.45f, 1});
  Place("Bench (turned)", Art("Garden/Bench", "Bench", {0.7f, 0.5f, 0.3f, 1}), {0.9f, 0.6f, 1}, 25, 0.8f,
        {0.55f, 0.7f, 1, 1}, 1);
  // Overlapping: the nearer one (smaller z) is drawn on top at the same order.
  Place("Bush (far)", Art("Garden/Bush_Round", "Bush", {0.2f, 0.6f, 0.25f, 1}), {2.6f, -1.1f, 1}, 0, 1.2f);
  Place("Bush (near)", Art("Garden/Bush_Flowering", "Flowers", {0.9f, 0.5f, 0.7f, 1}), {3.2f, -1.2f, 0}, 0, 1.0f);
  auto* outlined = Place("Dog house (outlined)", Art("Garden/DogHouse", "Dog House", {0.8f, 0.4f, 0.2f, 1}),
                         {0.2f, -1.1f, 0.5f}, -8, 1.1f, Color::White(), 2);
  outlined->material = SpriteMaterial::Outline;
  auto* flipped = Place("Mailbox (flipped, half seen)", Art("Garden/Mailbox", "Mailbox", {0.3f, 0.4f, 0.9f, 1}),
                        {-2.3f, -1.0f, 0}, 0, 1.3f, {1, 1, 1, 0.6f}, 3);
  flipped->flipX = true;

  GameObject* fountain = GameObject::Create("Sparkles");
  fountain->localPosition = {1.6f, 2.4f, 0};
  auto* particles = fountain->AddComponent<ParticleEmitter>();
  particles->emissionRate = 40;
  particles->lifetime = 1.2f;
  particles->startSpeed = 2.6f;
  particles->spreadDegrees = 110;
  particles->startSize = 0.16f;
  particles->gravity = {0, -1.2f};
  particles->color = {1, 0.85f, 0.3f, 1};
  // Above the highest sprite order, 3, so the sparkles are drawn over the whole scene.
  particles->sortingOrder = 5;
}

// Runs during static initialisation; the bool exists only to give the call a place. RegisterScene
// must therefore work before main, without leaning on other files' statics. In a static library,
// the linker may drop this object file, since nothing refers to it.
const bool registered = [] {
  World::RegisterScene("demo:render", BuildRenderDemo);
  return true;
}();

}  // namespace
