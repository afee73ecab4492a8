// A control that reports a tap: press and release on it.
#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button final : public Selectable {
  ZV_COMPONENT(Button)
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData&) override;
};

}  // namespace engine::ui
