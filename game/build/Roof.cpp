/*
 * Registers the component; its constants and press handling are in the header.
 */
#include "game/build/Roof.h"

ZV_REGISTER_COMPONENT(game::Roof)
