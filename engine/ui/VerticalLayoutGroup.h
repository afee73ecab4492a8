// Lays its children out top to bottom in sibling order.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ZV_COMPONENT(VerticalLayoutGroup)
 protected:
  bool Horizontal() const override { return false; }
};

}  // namespace engine::ui
