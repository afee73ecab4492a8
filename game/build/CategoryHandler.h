// The shared shape of the eight category handlers. Each picture button carries
// one on its picture holder; pressing the button plays the category's sound and
// spawns the pictured part into the building through the spawner. Single-part
// categories (base, background, foundation, wall, roof) keep at most one part:
// another picture replaces it, the same picture removes it. Door, window and
// garden add a part on every press.
//
// A handler class names its settings as constants; the shape below reads them.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "game/build/FirstPlay.h"
#include "game/build/Instantiator.h"
#include "game/build/PartCategories.h"
#include "game/build/Subscriber.h"
#include "game/shell/SoundManager.h"

namespace game {

template <class Handler>
class CategoryHandler : public engine::Component {
 public:
  static constexpr const char* gameContainerTag = kBuildingTag;

 protected:
  /// Binds `press` to the click of the button on this object or its nearest ancestor.
  template <class Press>
  void BindToButton(Press press) {
    auto* button = Owner()->template GetComponentInParent<engine::ui::Button>();
    if (!button) return;
    engine::Ref<Handler> self(static_cast<Handler*>(this));
    button->onClick.AddListener([self, press] {
      if (self) (self.Get()->*press)();
    });
  }

  static Subscriber* FindController() { return engine::World::Current().FindObjectOfType<Subscriber>(); }

  /// The press, in the order the game relies on (sound first, so a removal sounds like a spawn).
  void Press(Subscriber* controller) {
    engine::World& world = engine::World::Current();
    // The building area is found once and kept while it stands.
    if (!area_ || area_->IsDestroying() || !area_->ActiveInHierarchy() || area_->tag != gameContainerTag)
      area_ = world.FindWithTag(gameContainerTag);
    engine::GameObject* area = area_.Get();
    if (Handler::kSingle) {
      engine::GameObject* standing = world.FindWithTag(Handler::objectTag);
      ((*SoundManager::Instance).*Handler::kSound)(1.f);
      controller->DeleteAllPickers();
      bool removedOnly = false;
      if (standing) {
        removedOnly = standing->name == Owner()->name;
        engine::GameObject::Destroy(standing);
      }
      if (!removedOnly) Spawn(controller, area);
    } else {
      ((*SoundManager::Instance).*Handler::kSound)(1.f);
      Spawn(controller, area);
    }
    if (Handler::kTutorialLock && !TutorialDone()) LockPanel();
  }

 private:
  engine::Ref<engine::GameObject> area_;

  void Spawn(Subscriber* controller, engine::GameObject* area) {
    const auto& catalogue = controller->*Handler::kCatalogue;
    if (!catalogue || !Instantiator::Instance) return;
    Instantiator::Instance->CreateObjectFromSelection(controller, *catalogue, Handler::locationTag, area, Owner(),
                                                      Handler::objectTag, Handler::kOrder, Handler::kTemplate,
                                                      !Handler::kMarker, Handler::kDepth);
  }

  /// While the tutorial is unfinished, one pick locks this category's panel.
  static void LockPanel() {
    for (Handler* h : engine::World::Current().FindObjectsOfType<Handler>())
      if (auto* button = h->Owner()->template GetComponentInParent<engine::ui::Button>()) button->interactable = false;
  }
};

}  // namespace game
