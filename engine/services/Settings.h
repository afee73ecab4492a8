// Small settings files in assets/Settings/<Name>.json (ad unit ids, the store
// page address): values that change per build or platform, kept out of code.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  /// The text at `key` of assets/Settings/<file>.json; `fallback` (and one log
  /// line) when the file, the key or a text value is missing.
  static std::string GetString(std::string_view file, std::string_view key, std::string_view fallback = {});
};

}  // namespace engine
