// Must not compile: the engine knows nothing of the game.
#include "game/scenes/Scenes.h"
