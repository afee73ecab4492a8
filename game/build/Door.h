// The door picture button's handler: pressing it spawns another door.
#pragma once

#include "game/build/CategoryHandler.h"

namespace game {

// Supplies the constants CategoryHandler reads and ties the button's click to SetDoor, which
// passes the controller found in Awake to Press. Without a controller a click does nothing, not
// even a sound.
class Door final : public CategoryHandler<Door> {
  ZV_COMPONENT(Door)
 public:
  static constexpr const char* locationTag = parts::kDoor.folder;
  static constexpr const char* objectTag = parts::kDoor.tag;
  static constexpr bool kSingle = parts::kDoor.single;
  static constexpr bool kTemplate = !parts::kDoor.isSprite;
  // Spawn passes the negation as isProp, so false here means no marker and a landing spot shifted
  // to free ground.
  static constexpr bool kMarker = false;
  static constexpr float kDepth = -5.f;
  static constexpr int kOrder = 0;
  static constexpr bool kTutorialLock = true;
  static constexpr auto kCatalogue = &Subscriber::doorData;
  static constexpr auto kSound = &SoundManager::SpawnSound;

  engine::Ref<Subscriber> doorSubscriber;

  void Awake() override { doorSubscriber = FindController(); }
  void Start() override { BindToButton(&Door::SetDoor); }
  void SetDoor() {
    if (doorSubscriber) Press(doorSubscriber.Get());
  }
};

}  // namespace game
