/*
 * Registers the row component; the base class does the placing.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

ZV_REGISTER_COMPONENT(engine::ui::HorizontalLayoutGroup)
