// The debug log. Lines are kept exactly as given (rich-text colour tags too),
// written to stderr and optionally a file. The most recent lines are also kept in
// memory for dumps and tests: a ring, so a long session does not grow without end.
#pragma once

#include <cstddef>
#include <deque>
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

  /// Lines kept in memory at most; older ones fall out (the file keeps them all).
  static constexpr size_t kKeptLines = 4000;

  /// The most recent lines, oldest first.
  static const std::deque<Line>& Lines();
  /// Lines written since the start (or ClearLines), kept or not.
  static size_t Written();
  /// Lines that fell out of the ring.
  static size_t Dropped() { return Written() - Lines().size(); }
  static void ClearLines();
  /// Also append every line to this file (empty: stop).
  static void SetFile(const std::string& path);
  static void SetEchoToStderr(bool echo);
  /// How many kept lines contain `text`.
  static size_t Count(std::string_view text);
};

/// Collects log lines from its construction on (for tests; those still kept).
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
