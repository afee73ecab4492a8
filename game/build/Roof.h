// The roof picture button's handler: pressing it spawns one roof (or removes the one that stands there).
#pragma once

#include "game/build/CategoryHandler.h"

namespace game {

class Roof final : public CategoryHandler<Roof> {
  ZV_COMPONENT(Roof)
 public:
  static constexpr const char* locationTag = "Roof";
  static constexpr const char* objectTag = "Roof";
  static constexpr bool kSingle = true;
  static constexpr bool kTemplate = false;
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
