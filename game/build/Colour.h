// A swatch of the colour panel: picking it makes its colour the one a double tap
// gives a part, shows it in the colour image, ends the erase mode and moves the
// palette's marker onto it.
#pragma once

#include "engine/core/Core.h"

namespace game {

class Subscriber;

class Colour final : public engine::Component {
  ZV_COMPONENT(Colour)
 public:
  static constexpr const char* picker = "Picker";

  engine::Ref<Subscriber> colorPicker;

  void Awake() override;
  void Start() override;
  void GetColor();
};

}  // namespace game
