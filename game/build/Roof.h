// The roof picture button's handler: pressing it spawns one roof (or removes the one that stands there).
#pragma once

#include "game/build/CategoryHandler.h"

namespace game {

class Roof final : public CategoryHandler<Roof> {
  ZV_COMPONENT(Roof)
 public:
  static constexpr const char* locationTag = parts::kRoof.folder;
  static constexpr const char* objectTag = parts::kRoof.tag;
  static constexpr bool kSingle = parts::kRoof.single;
  static constexpr bool kTemplate = !parts::kRoof.isSprite;
  static constexpr bool kMarker = true;
  static constexpr float kDepth = -5.f;
  static constexpr int kOrder = 2;
  static constexpr bool kTutorialLock = true;
  static constexpr auto kCatalogue = &Subscriber::roofData;
  static constexpr auto kSound = &SoundManager::SpawnSound;

  engine::Ref<Subscriber> roofSubscriber;

  void Awake() override { roofSubscriber = FindController(); }
  void Start() override { BindToButton(&Roof::SetRoof); }
  void SetRoof() {
    if (roofSubscriber) Press(roofSubscriber.Get());
  }
};

}  // namespace game
