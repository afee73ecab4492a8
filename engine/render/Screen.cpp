/*
 * Reads the version text from the current AppInfo on each call.
 */
#include "engine/render/Screen.h"

#include "engine/core/AppInfo.h"

namespace engine {

std::string Screen::AppVersion() { return AppInfo::Current().version; }

}  // namespace engine
