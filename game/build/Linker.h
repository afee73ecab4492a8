// Marks a picture button that the house-style filter may hide; it sits on an
// object of the button named after the picture.
#pragma once

#include "engine/core/Core.h"

namespace game {

class Linker final : public engine::Component {
  ZV_COMPONENT(Linker)
};

}  // namespace game
