// Must not compile: the core sits below drawing.
#include "engine/render/Screen.h"
