// Files and the app's folders.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

class FileAccess {
 public:
  static bool Exists(const std::string& path);
  /// The whole file as UTF-8 text; a byte-order mark is honoured (UTF-8 and
  /// UTF-16 marks). Nothing when the file cannot be read.
  static std::optional<std::string> ReadAllText(const std::string& path);
  static std::optional<std::string> ReadAllBytes(const std::string& path);
  /// Creates or truncates the file; UTF-8 without a byte-order mark.
  static bool WriteAllText(const std::string& path, std::string_view text);
  static bool WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
  /// Writes a temporary file beside `path`, flushes it to disk and renames it over
  /// `path`, so a crash leaves either the old or the new file, never half of one.
  static bool ReplaceCrashSafe(const std::string& path, std::string_view bytes);
};

/// The persistent data, temporary cache and config folders of the app.
class AppFolders {
 public:
  struct Overrides {
    std::string dataDir, cacheDir, configDir;
  };
  /// From XDG (or ~/.local/share, ~/.cache, ~/.config) + "/zorvanta", unless
  /// overridden; creates the folders.
  static void Init(const Overrides& overrides);
  static const std::string& PersistentData();
  static const std::string& TemporaryCache();
  static const std::string& Config();
};

}  // namespace engine
