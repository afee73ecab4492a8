// Small finger ids for the game: SDL numbers a finger with a large id of the
// touch device's own; the game sees 0, 1, 2 ..., the lowest free one first, so the
// first finger down is finger 0 just as the mouse is.
#pragma once

#include <cstdint>
#include <map>

namespace engine {

class FingerMap {
 public:
  /// The small id of a finger that went down (a new one, or the one it has).
  int Down(int64_t deviceId);
  /// The small id of a finger that is down, or -1 for one never seen going down.
  int Find(int64_t deviceId) const;
  /// The finger lifted: its small id is free again.
  void Up(int64_t deviceId);
  void Clear() { ids_.clear(); }

 private:
  std::map<int64_t, int> ids_;
};

}  // namespace engine
