// Files and the app's folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

class FileAccess {
 public:
  static bool Exists(const std::string& path);
  /// Reads with no limit of their own stop here: far above any file of the game's.
  static constexpr size_t kMaxReadBytes = 256u << 20;
  /// The whole file's bytes. A file larger than `maxBytes` is not read at all: its
  /// size is looked at first, so a huge file costs no memory. Nothing when the file
  /// cannot be read or is too large; the reason goes to `why` when one is given
  /// (nothing is logged here: the caller says it, once).
  static std::optional<std::string> ReadAllBytes(const std::string& path, size_t maxBytes = kMaxReadBytes,
                                                 std::string* why = nullptr);
  /// The whole file as UTF-8 text; a byte-order mark is honoured (UTF-8 and
  /// UTF-16 marks). Otherwise as ReadAllBytes.
  static std::optional<std::string> ReadAllText(const std::string& path, size_t maxBytes = kMaxReadBytes,
                                                std::string* why = nullptr);
  /// Creates or truncates the file; UTF-8 without a byte-order mark.
  static bool WriteAllText(const std::string& path, std::string_view text);
  static bool WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
  /// Writes a temporary file beside `path`, flushes it to disk and renames it over
  /// `path`, so a crash leaves either the old or the new file, never half of one.
  /// A full disk or a file-size limit fails the write and keeps the old file. The
  /// reason is logged, or put in `failure` when one is given (the caller says it).
  static bool ReplaceCrashSafe(const std::string& path, std::string_view bytes, std::string* failure = nullptr);
  /// Removes the temporary files that an interrupted ReplaceCrashSafe left in
  /// `folder` (only names of the exact form it makes); gives how many.
  static int RemoveUnfinishedWrites(const std::string& folder);
};

/// The persistent data, temporary cache and config folders of the app.
class AppFolders {
 public:
  struct Overrides {
    std::string dataDir, cacheDir, configDir;
  };
  /// Each folder from its override, else from $XDG_*_HOME when that is an absolute
  /// path, else under the home folder ($HOME, or the account's own when HOME is
  /// unset) + "/" + the app's id. Nothing, with the reason in `problem`, when a folder is
  /// needed and no home folder is known.
  static std::optional<Overrides> Locate(const Overrides& overrides, std::string& problem);
  /// One game per set of folders: locks the data and config folders (a ".lock"
  /// file in each, held until the process ends) for this process. False, with the
  /// folder and what to do in `problem`, when another running copy holds one.
  static bool Claim(const Overrides& folders, std::string& problem);
  /// Locates and creates the folders and clears what interrupted writes left in
  /// them, unless another running copy holds a folder (its writes in progress are
  /// its own); false (logged) when they cannot be located.
  static bool Init(const Overrides& overrides);
  static constexpr const char* kLockName = ".lock";
  static const std::string& PersistentData();
  static const std::string& TemporaryCache();
  static const std::string& Config();
};

}  // namespace engine
