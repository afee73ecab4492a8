// Must not compile: the shell (ads, sound, settings, scene loading) knows nothing of houses.
#include "game/build/Subscriber.h"
