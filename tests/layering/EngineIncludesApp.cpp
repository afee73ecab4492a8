// Must not compile: the engine knows nothing of the program around it.
#include "app/App.h"
