/*
 * Turns the text of a play-through into a list of commands, running none of them. ParseScript
 * reads line by line, SplitWords cuts a line into words, and ParsePoint reads the words that name
 * a place. Paths are not looked up here, so a misspelt object passes the parse. The first bad line
 * ends the work with its number and a reason, and no partial list is returned. ParsePoint also
 * serves the browser page on its own, through zorvanta_locate.
 */
#include "app/Script.h"

#include <charconv>
#include <sstream>

#include "engine/core/Numbers.h"

namespace app {
namespace {

// Finite decimal numbers only: "nan" and "inf" would mean no time and no place.
bool ToFloat(const std::string& s, float& out) {
  const auto value = engine::ParseFloat(s);
  if (value) out = *value;
  return value.has_value();
}

bool ToDouble(const std::string& s, double& out) {
  const auto value = engine::ParseDouble(s);
  if (value) out = *value;
  return value.has_value();
}

// The whole word must be a number, so "3x" and "1.5" are refused. Negative values pass; the
// commands check their own ranges.
bool ToInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "-6,3.2" gives -6 and 3.2. When y is bad, x may already have been written, so the caller must
// drop both.
bool ParsePair(const std::string& s, float& x, float& y) {
  const size_t comma = s.find(',');
  return comma != std::string::npos && ToFloat(s.substr(0, comma), x) && ToFloat(s.substr(comma + 1), y);
}

}  // namespace

// Quotes may open in the middle of a word: obj:"Red Roof"+1,2 is the single word obj:Red Roof+1,2.
// There is no escape, so a word cannot contain a double quote. A blank or comment line gives an
// empty list; an unclosed quote gives nothing.
std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inQuotes = false, hasWord = false;
  for (char ch : line) {
    if (inQuotes) {
      if (ch == '"')
        inQuotes = false;
      else
        word += ch;
    } else if (ch == '"') {
      // Marking the word here makes "" count as an empty word instead of vanishing.
      inQuotes = hasWord = true;
    } else if (ch == '#') {
      // Ends the line even inside a word: "tap 3,4#x" still yields "3,4", which is added after the
      // loop.
      break;
    } else if (ch == ' ' || ch == '\t' || ch == '\r') {
      // The carriage return counts as a blank, so files with Windows line endings read the same.
      if (hasWord) words.push_back(word);
      word.clear();
      hasWord = false;
    } else {
      word += ch;
      hasWord = true;
    }
  }
  if (inQuotes) return std::nullopt;
  if (hasWord) words.push_back(word);
  return words;
}

std::optional<ScriptPoint> ParsePoint(const std::string& word) {
  ScriptPoint p;
  auto after = [&](const char* prefix) { return word.substr(std::string(prefix).size()); };
  if (word.starts_with("world:")) {
    p.kind = ScriptPoint::Kind::World;
    if (!ParsePair(after("world:"), p.x, p.y)) return std::nullopt;
  } else if (word.starts_with("ui:")) {
    p.kind = ScriptPoint::Kind::Ui;
    // The rest is the path as it stands; a plus sign splits off an offset only after obj:.
    p.path = after("ui:");
    if (p.path.empty()) return std::nullopt;
  } else if (word.starts_with("obj:")) {
    p.kind = ScriptPoint::Kind::Object;
    p.path = after("obj:");
    // obj:PATH+X,Y: that far (world units) from the object's own point, e.g. onto a
    // roof's tiles above the edge it hangs from.
    if (const size_t plus = p.path.rfind('+'); plus != std::string::npos) {
      // "obj:House/Roof+0,1.5" gives the path "House/Roof" and the offset 0, 1.5. The last plus
      // decides, so a path with a plus of its own needs an offset: "obj:A+B" is refused,
      // "obj:A+B+0,0" works.
      if (!ParsePair(p.path.substr(plus + 1), p.x, p.y)) return std::nullopt;
      p.path.resize(plus);
    }
    // Tested after the cut, so that "obj:+1,2" is refused as well.
    if (p.path.empty()) return std::nullopt;
  } else if (!ParsePair(word, p.x, p.y)) {
    return std::nullopt;
  }
  return p;
}

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, ScriptError& error) {
  std::vector<ScriptCommand> commands;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& reason) {
    error = {number, reason};
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so the number matches the line in the file.
    ++number;
    auto words = SplitWords(line);
    if (!words) return fail("a double quote is not closed");
    if (words->empty()) continue;
    const std::string& name = (*words)[0];
    // At least one word is certain here, so the subtraction cannot wrap.
    const size_t args = words->size() - 1;
    ScriptCommand c{};
    c.line = number;
    // Reads word i without a bounds check: test args first, as the conditions below do by short
    // circuit. Points are stored in the order they are read.
    auto point = [&](size_t i) -> bool {
      auto p = ParsePoint((*words)[i]);
      if (!p) return false;
      c.points.push_back(*p);
      return true;
    };
    if (name == "frames") {
      c.kind = ScriptCommand::Kind::Frames;
      if (args != 1 || !ToInt((*words)[1], c.count) || c.count < 0) return fail("frames needs a whole number");
    } else if (name == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      if (args != 1 || !ToDouble((*words)[1], c.seconds) || c.seconds < 0) return fail("wait needs seconds");
    } else if (name == "tap" || name == "doubletap") {
      c.kind = name == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::DoubleTap;
      if (args != 1 || !point(1)) return fail(name + " needs one point (X,Y, world:X,Y, ui:PATH or obj:PATH)");
    } else if (name == "drag") {
      c.kind = ScriptCommand::Kind::Drag;
      // The step count when the third argument is left out.
      c.count = 10;
      if (args < 2 || args > 3 || !point(1) || !point(2)) return fail("drag needs two points and optional steps");
      if (args == 3 && (!ToInt((*words)[3], c.count) || c.count < 1)) return fail("drag steps must be 1 or more");
    } else if (name == "touch") {
      c.kind = ScriptCommand::Kind::Touch;
      if (args != 3) return fail("touch needs down|move|stay|up, a finger and a point");
      c.phase = (*words)[1];
      if (c.phase != "down" && c.phase != "move" && c.phase != "stay" && c.phase != "up")
        return fail("touch phase must be down, move, stay or up");
      if (!ToInt((*words)[2], c.finger) || c.finger < 0 || c.finger > 9) return fail("touch finger must be 0 to 9");
      if (!point(3)) return fail("touch needs a point");
    } else if (name == "click") {
      c.kind = ScriptCommand::Kind::Click;
      if (args != 1) return fail("click needs one UI path");
      c.text = (*words)[1];
    } else if (name == "waitfor") {
      // Plays on until the object is there and shown; a play-through waits for the game, not the clock.
      c.kind = ScriptCommand::Kind::WaitFor;
      c.seconds = 30;
      if (args < 1 || args > 2) return fail("waitfor needs a path and optional seconds");
      c.text = (*words)[1];
      // Zero is refused here, though wait accepts it.
      if (args == 2 && (!ToDouble((*words)[2], c.seconds) || c.seconds <= 0))
        return fail("waitfor needs seconds above 0");
    } else if (name == "screenshot" || name == "dump") {
      c.kind = name == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
      if (args != 1) return fail(name + " needs one file name");
      c.text = (*words)[1];
    } else if (name == "monkey") {
      c.kind = ScriptCommand::Kind::Monkey;
      if (args < 1 || args > 2 || !ToInt((*words)[1], c.count) || c.count < 0)
        return fail("monkey needs a number of touches and an optional seed");
      if (args == 2) {
        const std::string& w = (*words)[2];
        // Read straight into the seed's own type, so its range is the one that applies, not that
        // of int.
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), c.seed);
        if (ec != std::errc() || p != w.data() + w.size()) return fail("the monkey's seed must be a whole number");
      }
    } else if (name == "quit") {
      c.kind = ScriptCommand::Kind::Quit;
      if (args != 0) return fail("quit takes nothing");
    } else {
      return fail("unknown command \"" + name + "\"");
    }
    commands.push_back(std::move(c));
  }
  // A script of blank lines and comments gives an empty list, which is not an error.
  return commands;
}

}  // namespace app
