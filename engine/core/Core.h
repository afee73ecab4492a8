// Everything of the engine core that game code uses.
#pragma once

#include "engine/core/AppInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/FileAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
