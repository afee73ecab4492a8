/*
 * Reflects the colour and touch flag that derived graphics inherit.
 */
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Graphic::Reflect(Reflector& r) {
  r.Field("color", color);
  r.Field("raycastTarget", raycastTarget);
}

}  // namespace engine::ui
