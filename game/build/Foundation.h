// The foundation picture button's handler: pressing it spawns one foundation (or removes the one that stands there).
#pragma once

#include "game/build/CategoryHandler.h"

namespace game {

// Describes the foundation category to CategoryHandler through constants, and routes the button's
// click through SetFoundation to Press with the controller cached in Awake.
class Foundation final : public CategoryHandler<Foundation> {
  ZV_COMPONENT(Foundation)
 public:
  static constexpr const char* locationTag = parts::kFoundation.folder;
  static constexpr const char* objectTag = parts::kFoundation.tag;
  static constexpr bool kSingle = parts::kFoundation.single;
  static constexpr bool kTemplate = !parts::kFoundation.isSprite;
  // With a marker the part is not a prop, so it stays at the catalogue's x and y instead of being
  // moved to free ground.
  static constexpr bool kMarker = true;
  static constexpr float kDepth = -4.f;
  // Becomes the sprite's sortingOrder; the spawner ignores it for parts made from a template.
  static constexpr int kOrder = 1;
  static constexpr bool kTutorialLock = true;
  static constexpr auto kCatalogue = &Subscriber::foundationData;
  static constexpr auto kSound = &SoundManager::SpawnSound;

  engine::Ref<Subscriber> foundSubscriber;

  void Awake() override { foundSubscriber = FindController(); }
  void Start() override { BindToButton(&Foundation::SetFoundation); }
  void SetFoundation() {
    if (foundSubscriber) Press(foundSubscriber.Get());
  }
};

}  // namespace game
