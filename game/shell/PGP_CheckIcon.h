// A picture or label that shows whether the parental gate is armed: its own
// colour while armed, `inactiveColor` while the gate counts as passed.
#pragma once

#include <string>

#include "engine/core/Core.h"

namespace game {

class PGP_CheckIcon final : public engine::Component {
  ZV_COMPONENT(PGP_CheckIcon)
 public:
  engine::Color orColor = engine::Color::White();
  engine::Color inactiveColor{0.1f, 0.1f, 0.1f, 0.1f};
  /// "Image" or "Text": which component is coloured; empty when there is neither.
  std::string checkType;

  void Awake() override;
  void OnEnable() override { UpdateState(); }
  void Reflect(engine::Reflector& r) override;

  void UpdateState();
};

}  // namespace game
