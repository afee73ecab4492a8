// The build scene's living backdrop: a few clouds sailing across the sky at
// their own parallax rates and butterflies fluttering over the meadow. All of
// it is drawn behind every part and every background the child picks, carries
// no part tag and no collider, so touches and saves never see it.
#pragma once

#include <string>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace game {

/// Sorting orders of the scenery: above the build scene's meadow (-200), below
/// anything the child places.
inline constexpr int kMeadowSortingOrder = -200;
inline constexpr int kCloudSortingOrder = -190;
inline constexpr int kButterflySortingOrder = -180;

/// Adds the clouds and butterflies around `building` and lets the clouds follow
/// `camera` sideways (it gets a ParallaxCamera when it has none).
void AddBuildScenery(engine::GameObject* building, engine::GameObject* camera);

/// The code-drawn pictures, soft and flat: a puffy cloud and a butterfly's wings
/// in one of a few friendly colour schemes.
std::shared_ptr<engine::Sprite> MakeCloudSprite();
std::shared_ptr<engine::Sprite> MakeButterflySprite(int scheme);

/// The meadow picture's measures in world units at its own size: half its width,
/// half its height (it is 14 high), and its grass line.
inline constexpr float kMeadowHalfWidth = 16.f;
inline constexpr float kMeadowHalfHeight = 7.f;
inline constexpr float kMeadowGrass = -3.f;

/// The meadow picture far behind everything (sorting order −200, untagged): the
/// scenery of a scene before the child picks a background. Null without the art.
engine::GameObject* AddMeadow(const std::string& name);
/// Grows `meadow` about its grass line, where need be, so that it reaches both sides of a
/// view `halfWidth` units either side of `centreX`: a screen wider than the picture shows
/// no bare sky at its sides.
void SpreadMeadow(engine::GameObject* meadow, float centreX, float halfWidth);

}  // namespace game
