// The background scene picture button's handler: pressing it spawns one background scene (or removes the one that stands there).
#pragma once

#include "game/build/CategoryHandler.h"

namespace game {

class Background final : public CategoryHandler<Background> {
  ZV_COMPONENT(Background)
 public:
  static constexpr const char* locationTag = parts::kBackground.folder;
  static constexpr const char* objectTag = parts::kBackground.tag;
  static constexpr bool kSingle = parts::kBackground.single;
  static constexpr bool kTemplate = !parts::kBackground.isSprite;
  static constexpr bool kMarker = true;
  static constexpr float kDepth = 0.f;
  static constexpr int kOrder = 0;
  static constexpr bool kTutorialLock = true;
  static constexpr auto kCatalogue = &Subscriber::backgroundData;
  static constexpr auto kSound = &SoundManager::BGSound;

  engine::Ref<Subscriber> bgSubscriber;

  void Awake() override { bgSubscriber = FindController(); }
  void Start() override { BindToButton(&Background::SetBackground); }
  void SetBackground() {
    if (bgSubscriber) Press(bgSubscriber.Get());
  }
};

}  // namespace game
