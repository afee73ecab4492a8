/*
 * Registers the window button's component with the engine.
 */
#include "game/build/Window.h"

ZV_REGISTER_COMPONENT(game::Window)
