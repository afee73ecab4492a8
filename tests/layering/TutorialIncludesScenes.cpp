// Must not compile: the tutorial is handed its controls; it does not reach into the scenes that make them.
#include "game/scenes/BuildTutorial.h"
