/*
 * Hands out finger ids by searching those still held in one map.
 */
#include "engine/platform/FingerMap.h"

#include <set>

namespace engine {

int FingerMap::Down(int64_t deviceId) {
  if (const int known = Find(deviceId); known >= 0) return known;
  std::set<int> taken;
  for (auto& [device, small] : ids_) taken.insert(small);
  // With 0 and 2 taken, this stops at 1.
  int small = 0;
  while (taken.contains(small)) ++small;
  ids_[deviceId] = small;
  return small;
}

int FingerMap::Find(int64_t deviceId) const {
  const auto it = ids_.find(deviceId);
  return it == ids_.end() ? -1 : it->second;
}

// An id not in the map is ignored.
void FingerMap::Up(int64_t deviceId) { ids_.erase(deviceId); }

}  // namespace engine
