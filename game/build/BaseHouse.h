// The house base picture button's handler: pressing it spawns one house base (or removes the one that stands there).
#pragma once

#include "game/build/CategoryHandler.h"

namespace game {

class BaseHouse final : public CategoryHandler<BaseHouse> {
  ZV_COMPONENT(BaseHouse)
 public:
  static constexpr const char* locationTag = parts::kBase.folder;
  static constexpr const char* objectTag = parts::kBase.tag;
  static constexpr bool kSingle = parts::kBase.single;
  static constexpr bool kTemplate = !parts::kBase.isSprite;
  static constexpr bool kMarker = true;
  static constexpr float kDepth = -3.f;
  static constexpr int kOrder = 0;
  static constexpr bool kTutorialLock = false;
  static constexpr auto kCatalogue = &Subscriber::baseData;
  static constexpr auto kSound = &SoundManager::BaseSound;

  engine::Ref<Subscriber> baseSubscriber;

  void Awake() override { baseSubscriber = FindController(); }
  void Start() override { BindToButton(&BaseHouse::SetBase); }
  void SetBase() {
    if (baseSubscriber) Press(baseSubscriber.Get());
  }
};

}  // namespace game
