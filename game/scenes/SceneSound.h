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
/// The hidden "Settings" screen under `canvas`: music and effects sliders and the
/// mute toggle, wired to `settings`, over a soft veil, with a close button.
engine::GameObject* AddSettingsScreen(engine::GameObject* canvas, SettingsController* settings);
/// A "Music" object looping the clip at "Music/<name>" on the music channel.
void AddSceneMusic(const std::string& name);

}  // namespace game
