/*
 * Registers VerticalLayoutGroup as a component; the header holds the class body.
 */
#include "engine/ui/VerticalLayoutGroup.h"

ZV_REGISTER_COMPONENT(engine::ui::VerticalLayoutGroup)
