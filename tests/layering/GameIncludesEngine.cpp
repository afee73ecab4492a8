// Must compile: the game stands on the whole engine (the other probes fail for
// the include alone, not for something else).
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/scenes/Scenes.h"
