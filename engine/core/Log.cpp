/*
 * Sends each line from Info and Error through Write to a bounded ring in memory, to stderr and to
 * an optional file. The running count in written doubles as a serial number: LogCapture notes it
 * at construction and later converts it to a position in the ring.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct LogState {
  std::deque<Log::Line> lines;
  size_t written = 0;
  std::unique_ptr<std::ofstream> file;
  bool echo = true;
};

// Built on first use, so logging also works from static initialisers that run before main.
LogState& TheLog() {
  static LogState state;
  return state;
}

void Write(Log::Level level, std::string_view text) {
  LogState& s = TheLog();
  s.lines.push_back({level, std::string(text), static_cast<long long>(Time::frameCount)});
  ++s.written;
  if (s.lines.size() > Log::kKeptLines) s.lines.pop_front();
  const char* prefix = level == Log::Level::Error ? "[error] " : "[info] ";
  if (s.echo) std::cerr << prefix << text << '\n';
  if (s.file && *s.file) {
    *s.file << prefix << text << '\n';
    // Flushed line by line so that the last lines are in the file if the process dies.
    s.file->flush();
  }
}

}  // namespace

void Log::Info(std::string_view text) { Write(Level::Info, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }
const std::deque<Log::Line>& Log::Lines() { return TheLog().lines; }
size_t Log::Written() { return TheLog().written; }
void Log::ClearLines() {
  TheLog().lines.clear();
  // Reset together with the lines, since Dropped subtracts their number from this count.
  TheLog().written = 0;
}
void Log::SetEchoToStderr(bool echo) { TheLog().echo = echo; }

void Log::SetFile(const std::string& path) {
  LogState& s = TheLog();
  s.file.reset();
  if (path.empty()) return;
  s.file = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*s.file) {
    s.file.reset();
    Error("The log file " + path + " cannot be opened; logging to the terminal only.");
  }
}

size_t Log::Count(std::string_view text) {
  size_t n = 0;
  for (auto& line : TheLog().lines)
    if (line.text.find(text) != std::string::npos) ++n;
  return n;
}

LogCapture::LogCapture() : start_(Log::Written()) {}

// With 4050 written and 4000 kept, first is 50: a capture begun at 4010 reads from index 3960, one
// begun at 10 from index 0.
std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  const auto& lines = Log::Lines();
  // Serial of the oldest kept line; a capture older than the ring sees what is left.
  const size_t first = Log::Written() - lines.size();
  // Cleared since the capture began: everything kept is newer.
  const size_t from = start_ > Log::Written() ? 0 : (start_ > first ? start_ - first : 0);
  for (size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
  return out;
}

size_t LogCapture::Count(std::string_view text) const {
  size_t n = 0;
  for (auto& t : Texts())
    if (t.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
