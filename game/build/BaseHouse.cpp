/*
 * Registers BaseHouse as a component; the press logic comes from CategoryHandler.
 */
#include "game/build/BaseHouse.h"

ZV_REGISTER_COMPONENT(game::BaseHouse)
