// The game's three volume levels (everything, music, effects): bound to the
// settings panel's sliders and mute toggle, kept across launches, and the brief
// dip of the music whenever an effect plays.
#pragma once

#include "engine/core/Core.h"

namespace engine {
class AudioMixer;
namespace ui {
class Slider;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace game {

class SettingsController final : public engine::Component {
  ZV_COMPONENT(SettingsController)
 public:
  static constexpr const char* Master = "Master Volume";
  static constexpr const char* Music = "Music Volume";
  static constexpr const char* SFX = "SFX Volume";
  static constexpr float kSilenceDb = -80.f;
  /// Slider values below this count as silence.
  static constexpr float kSilenceBelowDb = -49.9f;
  static constexpr float kDuckDb = 10.f;
  static constexpr float kDuckDownSeconds = 0.015f;
  static constexpr float kDuckBackSeconds = 0.5f;

  static inline engine::Ref<SettingsController> Instance;

  engine::AudioMixer* audioMixer = nullptr;
  engine::Ref<engine::ui::Slider> music;
  engine::Ref<engine::ui::Slider> sFx;
  engine::Ref<engine::ui::Toggle> muteToggle;

  void Awake() override;
  void Start() override { Initialize(); }
  void Reflect(engine::Reflector& r) override;

  void Initialize();
  void MuteVolume();
  void SetMusicVolume(float volume);
  void SetSfxVolume(float volume);
  void Duck();
  void NextSequence();

  /// The music level the sliders ask for: the stored value, or silence below −49.9 dB.
  static float EffectiveMusicLevel();
};

}  // namespace game
