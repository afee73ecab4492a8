// On a house base's picture button: every press also shows all style-filtered
// buttons again, so the panels follow a change of base.
#pragma once

#include "engine/core/Core.h"

namespace game {

class FilterReset final : public engine::Component {
  ZV_COMPONENT(FilterReset)
 public:
  void Start() override;
};

}  // namespace game
