// The debug log. Lines are kept exactly as given (rich-text colour tags too),
// written to stderr and optionally a file, and kept in memory for dumps and tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  enum class Level { Info, Error };
  struct Line {
    Level level;
    std::string text;
    long long frame;
  };

  static void Info(std::string_view text);
  static void Error(std::string_view text);

  static const std::vector<Line>& Lines();
  static void ClearLines();
  /// Also append every line to this file (empty: stop).
  static void SetFile(const std::string& path);
  static void SetEchoToStderr(bool echo);
  /// How many kept lines contain `text`.
  static size_t Count(std::string_view text);
};

/// Collects log lines from its construction on (for tests).
class LogCapture {
 public:
  LogCapture();
  std::vector<std::string> Texts() const;
  size_t Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }

 private:
  size_t start_;
};

}  // namespace engine
