#include "game/scenes/SceneSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/shell/SettingsController.h"
#include "game/shell/SoundManager.h"

namespace game {

SettingsController* AddSceneSound() {
  engine::GameObject* sound = engine::GameObject::Create("Sound");
  auto* effects = sound->AddComponent<engine::AudioSource>();
  effects->playOnAwake = false;
  effects->outputGroup = engine::AudioGroup::SFX;
  auto* sounds = sound->AddComponent<SoundManager>();
  sounds->src = effects;
  sounds->LoadDefaultClips();
  return sound->AddComponent<SettingsController>();
}

void AddSceneMusic(const std::string& name) {
  engine::GameObject* music = engine::GameObject::Create("Music");
  auto* loop = music->AddComponent<engine::AudioSource>();
  loop->clip = engine::AudioClip::Load("Music/" + name);
  loop->outputGroup = engine::AudioGroup::Music;
  loop->loop = true;
  loop->playOnAwake = true;
}

}  // namespace game
