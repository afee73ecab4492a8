// Must not compile: drawing sits below the platform that holds and paces it.
#include "engine/platform/Platform.h"
