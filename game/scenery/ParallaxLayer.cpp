/*
 * Shifts the layer against the delta: at factor 0.5, a delta of -3 adds 1.5 to local x.
 */
#include "game/scenery/ParallaxLayer.h"

#include "engine/core/GameObject.h"

namespace game {

ZV_REGISTER_COMPONENT(game::ParallaxLayer)

void ParallaxLayer::Move(float delta) { Owner()->localPosition.x -= parallaxFactor * delta; }

}  // namespace game
