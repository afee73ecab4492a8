// The key-value preference store: integers, floats and texts kept in the config
// folder. A missing key reads as 0 or empty text. Changes are written crash-safe
// at the end of the frame in which they were made, but at most once a second (a
// dragged slider changes them every frame); a slider's release, a scene change
// and quitting write at once. A write that fails is said once and tried again on
// the next change or after a growing pause.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

class Prefs {
 public:
  using Value = std::variant<int, float, std::string>;

  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static const std::map<std::string, Value>& All();

  /// Reads the store file in `folder`. A corrupt file gives an empty store, one
  /// log line, and the bad file kept beside it as "*.bad"; a single value that
  /// cannot be kept (a number out of range) is dropped with a log line.
  static void Open(const std::string& folder);
  /// Writes now if anything changed.
  static bool Save();
  /// The end-of-frame write: only when something changed, a second has passed
  /// since the last write, and a failed write is due to be tried again.
  static void SaveWhenDue();
  static constexpr double kMinMsBetweenWrites = 1000;
  static constexpr double kFirstRetryMs = 2000, kLongestRetryMs = 60000;
  static void Close();
  static std::string FilePath();
};

}  // namespace engine
