// The wall picture button's handler: pressing it spawns one wall (or removes the one that stands there).
#pragma once

#include "game/build/CategoryHandler.h"

namespace game {

class Wall final : public CategoryHandler<Wall> {
  ZV_COMPONENT(Wall)
 public:
  static constexpr const char* locationTag = parts::kWall.folder;
  static constexpr const char* objectTag = parts::kWall.tag;
  static constexpr bool kSingle = parts::kWall.single;
  static constexpr bool kTemplate = !parts::kWall.isSprite;
  static constexpr bool kMarker = true;
  static constexpr float kDepth = -2.f;
  static constexpr int kOrder = 0;
  static constexpr bool kTutorialLock = true;
  static constexpr auto kCatalogue = &Subscriber::wallData;
  static constexpr auto kSound = &SoundManager::SpawnSound;

  engine::Ref<Subscriber> wallSubscriber;

  void Awake() override { wallSubscriber = FindController(); }
  void Start() override { BindToButton(&Wall::SetWall); }
  void SetWall() {
    if (wallSubscriber) Press(wallSubscriber.Get());
  }
};

}  // namespace game
