// Marks a panel as a grown-ups' area: showing it while the parental gate is armed
// hides it again and opens the gate in its place.
#pragma once

#include "engine/core/Core.h"

namespace game {

class PGP_check final : public engine::Component {
  ZV_COMPONENT(PGP_check)
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
