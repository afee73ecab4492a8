/*
 * Registers the component, a pure marker with no data or behaviour.
 */
#include "game/build/Linker.h"

ZV_REGISTER_COMPONENT(game::Linker)
