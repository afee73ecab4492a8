/*
 * Connects the screen's toggles to the handlers subscribed to their events. Start copies each
 * handler list into a listener on the matching toggle, so subscribers must register before Start
 * runs; subscribing or unsubscribing later does not change what a toggle calls. The two mode
 * toggles pass the doSomething text along, the category toggles an empty argument.
 */
#include "game/build/EventManager.h"

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/build/FirstPlay.h"
#include "game/shell/AdmobManager.h"

namespace game {

void EventManager::Reflect(engine::Reflector& r) {
  r.Field("roofCategory", roofCategory);
  r.Field("wallCategory", wallCategory);
  r.Field("doorCategory", doorCategory);
  r.Field("foundationCategory", foundationCategory);
  r.Field("gardenCategory", gardenCategory);
  r.Field("windowCategory", windowCategory);
  r.Field("backgroundCategory", backgroundCategory);
  r.Field("baseCategory", baseCategory);
  r.Field("buildToggle", buildToggle);
  r.Field("colorToggle", colorToggle);
  r.Field("doSomething", doSomething);
}

void EventManager::Start() {
  // No advertisement during the first play: it would lie over Tobrik, his bubble and the cards.
  if (AdmobManager::Instance && AdmobManager::Instance->bannerView && TutorialDone())
    AdmobManager::Instance->ShowBannerAd();
  ToggleEventListeners(buildToggle.Get(), OnClickBuildButton);
  ToggleEventListeners(colorToggle.Get(), OnClickColorButton);
  SimpleEventListeners(roofCategory.Get(), OnClickRoofSelectionButton);
  SimpleEventListeners(wallCategory.Get(), OnClickWallSelectionButton);
  SimpleEventListeners(doorCategory.Get(), OnClickDoorSelectionButton);
  SimpleEventListeners(windowCategory.Get(), OnClickWindowSelectionButton);
  SimpleEventListeners(foundationCategory.Get(), OnClickFoundationSelectionButton);
  SimpleEventListeners(gardenCategory.Get(), OnClickGardenSelectionButton);
  SimpleEventListeners(backgroundCategory.Get(), OnClickBackgroundSelectionButton);
  SimpleEventListeners(baseCategory.Get(), OnClickBaseSelectionButton);
}

void EventManager::ToggleEventListeners(engine::ui::Toggle* category, const HubEvent<OnClickBuildEventArgs>& sampleEvent) {
  if (!category) return;
  // The handler list of this moment: later subscriptions are not seen.
  auto handlers = sampleEvent.Snapshot();
  engine::Ref<EventManager> self(this);
  // The new state is ignored: switching a toggle off runs the handlers just as switching it on
  // does.
  category->onValueChanged.AddListener([self, handlers](bool) {
    if (handlers.empty() || !self) return;
    // Built at each change, so a later edit of doSomething reaches the handlers although their
    // list is frozen. One record serves the whole round.
    const OnClickBuildEventArgs args{self->doSomething};
    for (auto& entry : handlers) entry.handler(self.Get(), args);
  });
}

void EventManager::SimpleEventListeners(engine::ui::Toggle* category, const HubEvent<EmptyArgs>& sampleEvent) {
  if (!category) return;
  auto handlers = sampleEvent.Snapshot();
  engine::Ref<EventManager> self(this);
  // The listener belongs to the toggle and may outlast this component, so it holds a Ref and tests
  // it before passing the sender on.
  category->onValueChanged.AddListener([self, handlers](bool) {
    if (handlers.empty() || !self) return;
    for (auto& entry : handlers) entry.handler(self.Get(), EmptyArgs{});
  });
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::EventManager)
