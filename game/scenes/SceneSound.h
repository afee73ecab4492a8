// What every scene with sound carries: the effects player with its volume
// controller, and a music loop.
#pragma once

#include <string>

#include "engine/core/Core.h"

namespace game {

class SettingsController;

/// The "Sound" object: a sound manager playing on an effects source, and the
/// settings controller that owns the volumes (its sliders are set by the caller).
SettingsController* AddSceneSound();
/// A "Music" object looping the clip at "Music/<name>" on the music channel.
void AddSceneMusic(const std::string& name);

}  // namespace game
