// Fixes the app-wide input and timing settings the build screen relies on: one
// finger only, 60 frames per second.
#pragma once

#include "engine/core/Core.h"

namespace game {

class ButtonHandler final : public engine::Component {
  ZV_COMPONENT(ButtonHandler)
 public:
  void Awake() override;
};

}  // namespace game
