// One answer button of the tutorial's dialogue: a click reports the button's
// place among its siblings, read at click time.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Event.h"
#include "engine/ui/Text.h"

namespace game {

using ActivateChoiceIndexEvent = engine::Event<int>;

class ChoiceButton final : public engine::Component {
  ZV_COMPONENT(ChoiceButton)
 public:
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Button> button;
  ActivateChoiceIndexEvent clickEvent;

  void Awake() override;
  void Reflect(engine::Reflector& r) override;
  /// The index the button reports: its place among the live siblings (0 for the first).
  int Index() const;
};

}  // namespace game
