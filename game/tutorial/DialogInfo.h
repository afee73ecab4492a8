// One row of the tutorial's step data: the toggles a step switches on, and where
// (and from which sprite part template) it spawns a part of the first house.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Toggle.h"

namespace game {

struct DialogInfo {
  std::string _name;
  std::vector<engine::Ref<engine::ui::Toggle>> _activeToggle;
  engine::Vector3 _vector;
  const engine::GameObject* _go = nullptr;
};

}  // namespace game
