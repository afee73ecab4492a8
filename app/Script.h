// The automation script: one command per line, played headless so that a
// session (or a bug) can be reproduced from a text file.
//
//   frames N | wait S | tap P | doubletap P | drag P Q [N]
//   touch down|move|stay|up F P | click PATH | waitfor PATH [S] | screenshot FILE | dump FILE | quit
//   monkey N [SEED]   (N random touches anywhere on the screen, repeatable by seed)
//
// A point P is X,Y (screen pixels, origin top-left), world:X,Y, ui:PATH or
// obj:PATH. '#' starts a comment; names with spaces go in double quotes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptPoint {
  enum class Kind { Screen, World, Ui, Object } kind = Kind::Screen;
  float x = 0, y = 0;
  std::string path;
};

struct ScriptCommand {
  enum class Kind { Frames, Wait, Tap, DoubleTap, Drag, Touch, Click, WaitFor, Screenshot, Dump, Quit, Monkey } kind;
  int line = 0;
  int count = 0;       // frames N, drag steps, monkey touches
  uint64_t seed = 1;   // monkey
  double seconds = 0;  // wait S; waitfor: how long at most
  std::vector<ScriptPoint> points;
  std::string phase;  // touch: down, move, stay, up
  int finger = 0;
  std::string text;  // click and waitfor paths, file names
};

struct ScriptError {
  int line;
  std::string reason;
};

/// A script file larger than this is not read (a long session is a few kilobytes).
inline constexpr size_t kMaxScriptBytes = 4u << 20;

/// Parses a whole script; the first bad line gives an error.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, ScriptError& error);
std::optional<ScriptPoint> ParsePoint(const std::string& word);
/// Splits a line into words, keeping double-quoted words whole.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);

}  // namespace app
