// The parent of the parallax layers: follows a ParallaxCamera (its own, or the
// main camera's) and hands every camera move to its layer children.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "game/scenery/ParallaxCamera.h"
#include "game/scenery/ParallaxLayer.h"

namespace game {

class ParallaxBackground final : public engine::Component {
  ZV_COMPONENT(ParallaxBackground)
 public:
  /// The camera to follow; the main camera's when left empty.
  engine::Ref<ParallaxCamera> parallaxCamera;
  std::vector<engine::Ref<ParallaxLayer>> parallaxLayers;

  /// Rebuilds the layer list from the direct children, naming each layer child
  /// "Layer-" and its place among all the children.
  void SetLayers();
  /// Applies one camera move to every layer.
  void Move(float delta);

  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
