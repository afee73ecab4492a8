// The garden decoration picture button's handler: pressing it spawns another garden decoration.
#pragma once

#include "game/build/CategoryHandler.h"

namespace game {

// Sets up the garden category for CategoryHandler and sends each click through SetGarden to Press,
// provided Awake found a controller.
class Garden final : public CategoryHandler<Garden> {
  ZV_COMPONENT(Garden)
 public:
  static constexpr const char* locationTag = parts::kGarden.folder;
  static constexpr const char* objectTag = parts::kGarden.tag;
  static constexpr bool kSingle = parts::kGarden.single;
  static constexpr bool kTemplate = !parts::kGarden.isSprite;
  // No marker is made, and the spawner treats the part as a prop: LandInFreeSpace offsets it from
  // the shared spawn point.
  static constexpr bool kMarker = false;
  static constexpr float kDepth = -5.f;
  static constexpr int kOrder = 7;
  // Garden buttons stay pressable after a pick even while the tutorial is unfinished.
  static constexpr bool kTutorialLock = false;
  static constexpr auto kCatalogue = &Subscriber::gardenData;
  static constexpr auto kSound = &SoundManager::SpawnSound;

  engine::Ref<Subscriber> gardenSubscriber;

  void Awake() override { gardenSubscriber = FindController(); }
  void Start() override { BindToButton(&Garden::SetGarden); }
  void SetGarden() {
    if (gardenSubscriber) Press(gardenSubscriber.Get());
  }
};

}  // namespace game
