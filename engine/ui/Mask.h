// Clips its children to its rect, for drawing and for touches. Nested masks
// intersect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine::ui {

class Mask final : public Component {
  ZV_COMPONENT(Mask)
 public:
  /// Draw the mask's own graphic (off: it only clips).
  bool showMaskGraphic = true;
  void Reflect(Reflector& r) override { r.Field("showMaskGraphic", showMaskGraphic); }
};

}  // namespace engine::ui
