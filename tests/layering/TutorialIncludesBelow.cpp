// Must compile: each game module stands on the ones below it (the other probes fail
// for the include alone, not for something else).
#include "game/build/Subscriber.h"
#include "game/persistence/SaveBuilding.h"
#include "game/tutorial/DialogContainer.h"
