/*
 * Registers the component; its constants and press handling are in the header.
 */
#include "game/build/Wall.h"

ZV_REGISTER_COMPONENT(game::Wall)
