// The window picture button's handler: pressing it spawns another window.
#pragma once

#include "game/build/CategoryHandler.h"

namespace game {

// Supplies the settings and the button wiring, while the press logic itself comes from the
// CategoryHandler base. Awake looks up the build controller and Start binds the button, so a press
// hands that controller to Press, or does nothing when none was found.
class Window final : public CategoryHandler<Window> {
  ZV_COMPONENT(Window)
 public:
  static constexpr const char* locationTag = parts::kWindow.folder;
  static constexpr const char* objectTag = parts::kWindow.tag;
  static constexpr bool kSingle = parts::kWindow.single;
  static constexpr bool kTemplate = !parts::kWindow.isSprite;
  static constexpr bool kMarker = false;
  static constexpr float kDepth = -5.f;
  static constexpr int kOrder = 0;
  static constexpr bool kTutorialLock = false;
  // A pointer to a member: it yields a catalogue only when applied to a Subscriber object.
  static constexpr auto kCatalogue = &Subscriber::windowData;
  static constexpr auto kSound = &SoundManager::SpawnSound;

  engine::Ref<Subscriber> windowSubscriber;

  void Awake() override { windowSubscriber = FindController(); }
  void Start() override { BindToButton(&Window::SetWindow); }
  void SetWindow() {
    if (windowSubscriber) Press(windowSubscriber.Get());
  }
};

}  // namespace game
