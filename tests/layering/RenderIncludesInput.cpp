// Must not compile: drawing knows nothing of touches (the platform feeds them).
#include "engine/input/Input.h"
