// What the device services were asked, in order: each request with its kind,
// its details and the game time. Scene dumps and tests read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ServiceLog {
 public:
  struct Entry {
    /// "notifications", "share", "url", "network", "ads".
    std::string kind;
    std::string details;
    double time = 0;
  };

  static void Record(std::string_view kind, std::string details);
  static const std::vector<Entry>& Entries();
  /// How many entries of `kind` have details containing `text`.
  static size_t Count(std::string_view kind, std::string_view text = {});
  static void Clear();
};

}  // namespace engine
