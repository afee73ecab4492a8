// The sky: the pale blue behind every scene and every slot picture wherever no
// background picture is drawn, so that an empty building already stands somewhere.
#pragma once

#include "engine/core/Math.h"

namespace game {

inline constexpr engine::Color kSkyColour = engine::Color::FromBytes(0xBF, 0xE6, 0xFA);

}  // namespace game
