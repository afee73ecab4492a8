// Lays its children out left to right in sibling order.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ZV_COMPONENT(HorizontalLayoutGroup)
 protected:
  bool Horizontal() const override { return true; }
};

}  // namespace engine::ui
