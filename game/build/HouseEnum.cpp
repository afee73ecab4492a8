/*
 * Registers the component; its one field and its reflection are in the header.
 */
#include "game/build/HouseEnum.h"

ZV_REGISTER_COMPONENT(game::HouseEnum)
