#include "engine/render/Screen.h"

namespace engine {

std::string Screen::AppVersion() { return ZORVANTA_VERSION; }

}  // namespace engine
