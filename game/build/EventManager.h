// The hub between the build screen's toggles and its controller: one event per
// toggle, raised on every change of that toggle's state. At the start of the
// build scene it binds the toggles and asks for the banner ad (once the first play is done).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine::ui {
class Toggle;
}

namespace game {

class EventManager final : public engine::Component {
  ZV_COMPONENT(EventManager)
 public:
  /// The argument of the two mode events; a new record for every raise.
  struct OnClickBuildEventArgs {
    std::string doSomething;
  };
  struct EmptyArgs {};

  /// An ordered list of handlers taking (sender, argument).
  template <class Arg>
  class HubEvent {
   public:
    using Handler = std::function<void(EventManager*, const Arg&)>;
    struct Entry {
      int id;
      Handler handler;
    };
    /// Adds a handler at the end; the id removes it again.
    int Subscribe(Handler h) {
      entries_.push_back({++lastId_, std::move(h)});
      return lastId_;
    }
    /// Removes that handler; an id not in the list does nothing.
    void Unsubscribe(int id) {
      for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->id == id) {
          entries_.erase(std::next(it).base());
          return;
        }
    }
    std::vector<Entry> Snapshot() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

    HubEvent() = default;
    HubEvent(const HubEvent&) {}  // a copied hub starts with no listeners
    HubEvent& operator=(const HubEvent&) { return *this; }

   private:
    std::vector<Entry> entries_;
    int lastId_ = 0;
  };

  HubEvent<OnClickBuildEventArgs> OnClickBuildButton;
  HubEvent<OnClickBuildEventArgs> OnClickColorButton;
  HubEvent<EmptyArgs> OnClickBaseSelectionButton;
  HubEvent<EmptyArgs> OnClickRoofSelectionButton;
  HubEvent<EmptyArgs> OnClickWallSelectionButton;
  HubEvent<EmptyArgs> OnClickDoorSelectionButton;
  HubEvent<EmptyArgs> OnClickWindowSelectionButton;
  HubEvent<EmptyArgs> OnClickFoundationSelectionButton;
  HubEvent<EmptyArgs> OnClickGardenSelectionButton;
  HubEvent<EmptyArgs> OnClickBackgroundSelectionButton;

  engine::Ref<engine::ui::Toggle> roofCategory, wallCategory, doorCategory, foundationCategory, gardenCategory,
      windowCategory, backgroundCategory, baseCategory;
  engine::Ref<engine::ui::Toggle> buildToggle;
  engine::Ref<engine::ui::Toggle> colorToggle;
  std::string doSomething = "DO SOMETHING";

  void Start() override;
  void Reflect(engine::Reflector& r) override;

  /// Binds a mode toggle to the handler list of this moment.
  void ToggleEventListeners(engine::ui::Toggle* category, const HubEvent<OnClickBuildEventArgs>& sampleEvent);
  /// Binds a category toggle to the handler list of this moment.
  void SimpleEventListeners(engine::ui::Toggle* category, const HubEvent<EmptyArgs>& sampleEvent);
};

}  // namespace game
