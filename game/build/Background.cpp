/*
 * Registers the Background handler as a component; its code is inline.
 */
#include "game/build/Background.h"

ZV_REGISTER_COMPONENT(game::Background)
