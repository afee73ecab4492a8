/*
 * Holds one process-wide record, created with its defaults on first use and overwritten whole by
 * Set.
 */
#include "engine/core/AppInfo.h"

namespace engine {
namespace {
AppInfo& TheInfo() {
  static AppInfo info;
  return info;
}
}  // namespace

const AppInfo& AppInfo::Current() { return TheInfo(); }
void AppInfo::Set(const AppInfo& info) { TheInfo() = info; }

}  // namespace engine
