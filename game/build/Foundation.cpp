/*
 * Registers the component; its constants and press handling are in the header.
 */
#include "game/build/Foundation.h"

ZV_REGISTER_COMPONENT(game::Foundation)
