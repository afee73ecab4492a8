// Must not compile: saving and loading know nothing of the tutorial that uses them.
#include "game/tutorial/DialogContainer.h"
