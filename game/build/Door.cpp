/*
 * Registers Door as a component; its settings are compile-time constants.
 */
#include "game/build/Door.h"

ZV_REGISTER_COMPONENT(game::Door)
