/*
 * Paints cloud and butterfly sprites pixel by pixel in memory and places them around a building,
 * and separately loads and stretches a meadow backdrop. The painters start from a transparent
 * image, measure how far each pixel lies inside a few discs, and write colour and alpha only where
 * something covers it. AddBuildScenery then builds a sky with two parallax cloud layers and two
 * butterflies flying closed loops. AddMeadow and SpreadMeadow work as a pair: the pointer from the
 * first, null included, can go straight into the second.
 */
#include "game/scenes/BuildScenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine//core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/scenery/ButterflyWaypoint.h"
#include "game/scenery/CloudWrap.h"
#include "game/scenery/ParallaxBackground.h"
#include "game/scenery/ParallaxCamera.h"
#include "game/scenery/ParallaxLayer.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Drawn at twice the phone density so tablets see crisp edges.
constexpr float kPixelsPerUnit = 200.f;

struct Disc {
  float x, y, r;  // pixels
};

// Coverage of a disc at a pixel centre, with a one-pixel soft edge.
float Cover(const Disc& d, float px, float py) {
  // For a radius of 30, a distance of 29.5 gives 1, 30 gives 0.5 and 30.5 gives 0.
  const float dist = std::hypot(px - d.x, py - d.y);
  return std::clamp(d.r - dist + 0.5f, 0.f, 1.f);
}

// Overwrites the pixel instead of blending with what is there, so callers must settle the final
// colour and alpha first. The alpha inside c is ignored; only the separate argument counts.
void Put(engine::Image& image, int x, int y, Color c, float alpha) {
  uint8_t* p = image.At(x, y);
  p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255));
  p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255));
  p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255));
  p[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255));
}

engine::Image Blank(int w, int h) {
  engine::Image image;
  image.width = w;
  image.height = h;
  image.channels = 4;
  // Zero fill makes the image fully transparent, which lets the painters skip uncovered pixels.
  // Widening w first keeps the product out of int arithmetic.
  image.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
  return image;
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

// Entries are read in pairs: 0 and 1 go on the first layer, 2 and 3 on the second. The factor is
// taken from the first of each pair, so both entries of a pair must carry the same one.
struct CloudPlace {
  Vector2 start;      // local to the sky
  float scale;
  float speed;        // world units a second
  float factor;       // parallax share
};

// Far clouds are small, slow and follow the camera most; near ones the least.
constexpr std::array<CloudPlace, 4> kClouds = {{
    {{-9.5f, 4.6f}, 0.75f, 0.10f, 0.85f},
    {{-2.5f, 5.4f}, 0.55f, 0.07f, 0.85f},
    {{1.5f, 2.9f}, 1.f, 0.14f, 0.6f},
    {{12.f, 4.9f}, 0.8f, 0.11f, 0.6f},
}};
constexpr float kSkyHalfWidth = 19.f;

struct ButterflyFlight {
  Vector2 centre;  // of its loop, from the building
  Vector2 radius;
  int scheme;
};

constexpr std::array<ButterflyFlight, 2> kButterflies = {{
    {{-5.6f, -2.2f}, {1.6f, 0.8f}, 0},
    {{7.6f, -1.2f}, {1.3f, 1.0f}, 1},
}};

// One lazy loop through four waypoints with a dip and a rise, as TweenPath
// takes it (waypoint, leaving control, arriving control), ending where it began.
std::vector<Vector3> LoopPath(Vector2 c, Vector2 r) {
  constexpr float k = 0.5523f;  // circle by four cubic arcs
  // The uneven factors flatten the bottom: with r.y = 0.8 the loop reaches 0.96 above the centre
  // but only 0.64 below it.
  const Vector2 p0 = c + Vector2{r.x, 0}, p1 = c + Vector2{0, r.y * 1.2f}, p2 = c + Vector2{-r.x, 0},
                p3 = c + Vector2{0, -r.y * 0.8f};
  const auto v = [](Vector2 p) { return Vector3{p.x, p.y, 0}; };
  // The start point p0 is not listed, so whoever follows the path must already stand at c + (r.x,
  // 0). Controls on either side of a waypoint lie on one line through it, which keeps the turn
  // smooth, also where the loop closes at p0.
  return {
      v(p1), v(p0 + Vector2{0, k * r.y * 1.4f}), v(p1 + Vector2{k * r.x, 0}),
      v(p2), v(p1 + Vector2{-k * r.x, 0}), v(p2 + Vector2{0, k * r.y}),
      v(p3), v(p2 + Vector2{0, -k * r.y}), v(p3 + Vector2{-k * r.x * 1.2f, 0}),
      v(p0), v(p3 + Vector2{k * r.x * 1.2f, 0}), v(p0 + Vector2{0, -k * r.y * 0.6f}),
  };
}

GameObject* MakeSprite(const std::string& name, GameObject* parent, std::shared_ptr<engine::Sprite> sprite,
                       int order) {
  GameObject* o = GameObject::Create(name, parent);
  auto* renderer = o->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = order;
  return o;
}

}  // namespace

// At 200 pixels a unit the cloud measures 2.4 by 1.2 units before scaling.
std::shared_ptr<engine::Sprite> MakeCloudSprite() {
  constexpr int w = 480, h = 240;
  engine::Image image = Blank(w, h);
  // Three puffs on a rounded base, y down.
  const std::array<Disc, 6> puffs = {{{150, 140, 78}, {250, 105, 96}, {345, 145, 70},
                                      {100, 175, 50}, {395, 180, 45}, {240, 170, 70}}};
  const Color top{1.f, 1.f, 1.f, 1.f}, belly{0.87f, 0.93f, 0.99f, 1.f};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      float a = 0;
      // Taking the maximum, not the sum, merges overlapping puffs into one shape without soft
      // seams inside it.
      for (const Disc& d : puffs) a = std::max(a, Cover(d, px, py));
      // Flat bottom, as clouds in picture books have.
      a *= std::clamp(218.f - py + 0.5f, 0.f, 1.f);
      if (a <= 0) continue;
      // White down to row 120, then blending towards the belly colour: row 170 is halfway.
      const float shade = std::clamp((py - 120.f) / 100.f, 0.f, 1.f);
      Put(image, x, y, Mix(top, belly, shade), a * 0.96f);
    }
  return engine::Sprite::FromImage("Scenery Cloud", std::move(image), kPixelsPerUnit);
}

std::shared_ptr<engine::Sprite> MakeButterflySprite(int scheme) {
  struct Scheme {
    Color upper, lower, spot;
  };
  static constexpr std::array<Scheme, 3> kSchemes = {{
      {{1.f, 0.62f, 0.76f, 1}, {1.f, 0.78f, 0.45f, 1}, {1.f, 0.97f, 0.75f, 1}},
      {{0.55f, 0.76f, 1.f, 1}, {0.72f, 0.62f, 0.98f, 1}, {1.f, 1.f, 1.f, 1}},
      {{1.f, 0.84f, 0.35f, 1}, {1.f, 0.6f, 0.42f, 1}, {1.f, 1.f, 0.9f, 1}},
  }};
  // Any scheme number maps to a palette by its magnitude: 4 and -4 both pick entry 1.
  const Scheme& s = kSchemes[static_cast<size_t>(std::abs(scheme)) % kSchemes.size()];
  constexpr int w = 128, h = 104;
  engine::Image image = Blank(w, h);
  const Color body{0.36f, 0.27f, 0.3f, 1.f};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Only right-hand wing discs are defined; px = 36.5 is looked up as 91.5. The body is
      // centred on 64 and needs no mirroring.
      const float mx = px < w / 2.f ? w - px : px;  // mirrored onto the right wing
      const Disc upper{92, 36, 30}, lower{84, 74, 21}, spot{98, 32, 8};
      const Disc bodyTop{64, 30, 7}, bodyLow{64, 52, 7}, bodyEnd{64, 74, 6};
      // The body discs leave gaps between them, around rows 37 to 45 and 59 to 68, which the
      // straight strip fills.
      const float cBody = std::max({Cover(bodyTop, px, py), Cover(bodyLow, px, py), Cover(bodyEnd, px, py),
                                    std::abs(px - 64) < 6.5f && py > 30 && py < 74 ? 1.f : 0.f});
      const float cUpper = Cover(upper, mx, py), cLower = Cover(lower, mx, py), cSpot = Cover(spot, mx, py);
      if (cBody > 0) {
        // The body hides the wings, but alpha takes the larger coverage; otherwise its soft edge
        // would cut a translucent line into an opaque wing.
        Put(image, x, y, body, std::max(cBody, std::max(cUpper, cLower)));
        continue;
      }
      const float a = std::max(cUpper, cLower);
      if (a <= 0) continue;
      // Where the wings overlap, the one with more coverage gives the colour, and a tie goes to
      // the upper.
      Color c = cUpper >= cLower ? s.upper : s.lower;
      c = Mix(c, s.spot, cSpot);
      Put(image, x, y, c, a);
    }
  return engine::Sprite::FromImage("Scenery Butterfly " + std::to_string(scheme), std::move(image),
                                   kPixelsPerUnit);
}

// Without a building nothing is created; without a camera the scenery is still built, but no
// camera is assigned to the background. Each call adds a new set, so call it once per building.
void AddBuildScenery(GameObject* building, GameObject* camera) {
  if (!building) {
    engine::Log::Info("AddBuildScenery: no building to dress; no scenery added");
    return;
  }
  ParallaxCamera* follow = nullptr;
  if (camera) {
    // An existing component is reused, so the camera does not gain a second one.
    follow = camera->GetComponent<ParallaxCamera>();
    if (!follow) follow = camera->AddComponent<ParallaxCamera>();
  }

  // Read once: the scenery is laid out around this position and is not moved here if the building
  // moves later.
  const Vector3 centre = building->Position();
  // Not under the building: its children are the child's parts.
  GameObject* sky = GameObject::Create("Scenery Sky");
  sky->localPosition = {centre.x, centre.y, 0.6f};
  auto* background = sky->AddComponent<ParallaxBackground>();
  if (follow) background->parallaxCamera = follow;

  const auto cloudSprite = MakeCloudSprite();
  std::array<GameObject*, 2> layers{};
  for (size_t i = 0; i < layers.size(); ++i) {
    layers[i] = GameObject::Create("Clouds", sky);
    // Depths are 0.2 and 0.1 on top of the sky's 0.6, so the layer with the larger factor gets the
    // larger z.
    layers[i]->localPosition = {0, 0, 0.2f - 0.1f * static_cast<float>(i)};
    layers[i]->AddComponent<ParallaxLayer>()->parallaxFactor = kClouds[i * 2].factor;
  }
  for (size_t i = 0; i < kClouds.size(); ++i) {
    const CloudPlace& cloudAt = kClouds[i];
    GameObject* layer = layers[i / 2];
    GameObject* cloud = MakeSprite("Cloud", layer, cloudSprite, kCloudSortingOrder);
    cloud->localPosition = {cloudAt.start.x, cloudAt.start.y, 0};
    cloud->localScale = {cloudAt.scale, cloudAt.scale, 1};
    auto* wrap = cloud->AddComponent<CloudWrap>();
    wrap->speed = cloudAt.speed;
    wrap->minX = -kSkyHalfWidth;
    wrap->maxX = kSkyHalfWidth;
  }

  for (size_t i = 0; i < kButterflies.size(); ++i) {
    const ButterflyFlight& flight = kButterflies[i];
    const Vector2 c = centre.XY() + flight.centre;
    // Created without a parent, so its position and the path built from c share world coordinates.
    // It is placed on the path's p0.
    GameObject* butterfly = GameObject::Create("Butterfly");
    butterfly->localPosition = {c.x + flight.radius.x, c.y, 0.5f};
    auto* waypoint = butterfly->AddComponent<ButterflyWaypoint>();
    waypoint->_path = LoopPath(c, flight.radius);
    waypoint->gizmosPosition = butterfly->localPosition;
    // The wings are a child so that the beat scales only them and not the object carrying the
    // path.
    GameObject* wings = MakeSprite("Wings", butterfly, MakeButterflySprite(flight.scheme), kButterflySortingOrder);
    wings->localScale = {1, 1, 1};
    // Wings beat by narrowing and widening, a little out of step between the two.
    engine::TweenScale(wings, Vector3{0.3f, 0.95f, 1}, 0.16f + 0.03f * static_cast<float>(i))
        ->SetEase(engine::Ease::InOutSine)
        ->SetLoops(-1, engine::LoopType::Yoyo);
  }
}

// Returns null when the template cannot be loaded, so callers must check before using the result.
GameObject* AddMeadow(const std::string& name) {
  const GameObject* meadow = engine::Resources::LoadTemplate("Background/Meadow");
  if (!meadow) return nullptr;
  GameObject* scenery = GameObject::Instantiate(*meadow, {0, 0, 1}, 0);
  scenery->name = name;
  if (auto* sprite = scenery->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = kMeadowSortingOrder;
  return scenery;
}

void SpreadMeadow(GameObject* meadow, float centreX, float halfWidth) {
  if (!meadow) return;
  // The meadow is centred on x = 0, so it must reach the farther edge of the view: centreX = -3
  // with halfWidth 10 needs 13. It never shrinks below its original size.
  const float grow = std::max(1.f, (std::abs(centreX) + halfWidth) / kMeadowHalfWidth);
  meadow->localScale = {grow, grow, 1};
  // Shifting by this much cancels the growth at height kMeadowGrass: grass * grow + grass * (1 -
  // grow) = grass. Scale and y are set outright, so repeated calls do not add up.
  meadow->localPosition.y = kMeadowGrass * (1 - grow);
}

}  // namespace game
