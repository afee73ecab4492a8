// Must not compile: the game knows nothing of the program around it.
#include "app/Options.h"
