/*
 * Flips the offline flag and logs real changes only; repeating the current state records nothing.
 */
#include "engine/services/Network.h"

#include "engine/services/ServiceLog.h"

namespace engine {

void DesktopNetwork::SetOffline(bool offline) {
  if (offline == offline_) return;
  offline_ = offline;
  ServiceLog::Record("network", offline ? "offline" : "online");
}

}  // namespace engine
