// The key-value preference store: integers, floats and texts kept in the config
// folder. A missing key reads as 0 or empty text. Changes are written crash-safe
// at the end of the frame in which they were made, but at most once a second (a
// dragged slider changes them every frame); a slider's release, a scene change
// and quitting write at once. A write that fails is said once and tried again on
// the next change or after a growing pause.
#pragma once

#include <cstddef>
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

  /// What a key is meant to hold.
  enum class Kind { Int, Float, String };
  /// Says what `key` holds wherever it is read: a stored value of another kind is
  /// dropped with a log line (a whole number is taken for a Float key). Applies to
  /// the open store at once and to every later Open.
  static void Expect(const std::string& key, Kind kind);

  /// Reads the store file in `folder`, value by value: a value that cannot be kept
  /// (another shape, a number out of range, text that is not UTF-8, another kind
  /// than Expect said) is dropped with a log line and the rest are kept. A file
  /// larger than kMaxFileBytes or damaged before its first value gives an empty store,
  /// one log line, and the file kept beside it as "*.bad"; one damaged part-way keeps
  /// the values before the damage (and is kept as "*.bad" too). A folder in the
  /// file's place is said once, and the store is then not written in this run.
  static void Open(const std::string& folder);
  static constexpr size_t kMaxFileBytes = 1u << 20;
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
