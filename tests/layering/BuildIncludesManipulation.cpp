// Must not compile: the parts and their panels know nothing of the finger that moves them.
#include "game/manipulation/DragController.h"
