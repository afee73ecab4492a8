/*
 * Registers the mask component, whose only state is one flag.
 */
#include "engine/ui/Mask.h"

ZV_REGISTER_COMPONENT(engine::ui::Mask)
