/*
 * Turns the command line into an Options value and supplies the text that --help prints.
 * ParseOptions walks the arguments once from left to right, starting from the defaults in Options.
 * A repeated option replaces its earlier value, except --pref, which collects. The first bad
 * argument ends the walk with a message and no options, even when --help is also given, since help
 * and version are flags that Main acts on after a complete parse.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/Calendar.h"

namespace app {
namespace {

// The number must fill the whole string: "12px", an empty string, "+5" and a value too large for
// long long are refused. A minus sign is accepted, so callers check the range themselves.
bool ParseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// ZORVANTA_DATA_FROM_BIN must be a string literal, because the compiler joins it with the raw
// strings on both sides. The defaults named in the text are typed by hand: change them together
// with Options and ParseOptions.
std::string HelpText() {
  return R"(Zorvanta - build a house, one piece at a time.

usage: zorvanta [options]

  --headless          run without a window or sound device: fixed 1/60 s frames,
                      drawing into an offscreen picture (only the frames
                      that are looked at: screenshots, the game's photos)
  --draw-every-frame  headless: draw every frame, as a window does
  --fullscreen        play on the whole screen (kept for the next start;
                      F11 or Alt+Enter switches, Escape leaves)
  --window            play in a window (kept for the next start)
  --scene NAME        the first scene (default: the main menu, MainMenu; also
                      Build, Viewing)
  --demo render|ui    headless: show an engine test scene for 30 frames (with
                      --screenshot, to look at what the engine draws)
  --script FILE       play a session from a script, then quit (status 2 on a
                      script error, with its line number)
  --frames N          headless without a script: run N frames, then quit
  --screenshot FILE   write the last drawn frame as PNG when quitting
  --screen WxH        screen size in pixels when headless (default 1920x1080)
  --dpi N             screen density when headless (default 160)
  --data-dir DIR      where saved buildings go (default $XDG_DATA_HOME/zorvanta)
  --cache-dir DIR     where screenshots go (default $XDG_CACHE_HOME/zorvanta)
  --config-dir DIR    where preferences go (default $XDG_CONFIG_HOME/zorvanta)
  --pref KEY=VALUE    set a preference before the first scene (an integer,
                      a number with a point, or text); may be repeated
  --assets DIR        where the game's pictures and sounds are (default:
                      $ZORVANTA_ASSETS, else )" ZORVANTA_DATA_FROM_BIN R"( from the
                      program's folder, else assets/ beside the program)
  --offline           the device reports no network route
  --ad-stand-in       try the ad flow: the ads stand-in loads and draws its
                      marked placeholders (without it no ad is ever shown:
                      there is no ad network on the desktop)
  --seed N            seed of the game's random generator (repeatable runs)
  --clock "YYYY-MM-DD HH:MM[:SS]"
                      the device's local date and time at the start (headless
                      default: 2026-06-01 10:00, so runs repeat; in a window:
                      the real clock)
  --log FILE          also write the debug log to FILE
  --version           print the version
  --help              print this text
)";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  // Takes the argument after the flag and moves the loop's index past it, so the value is not read
  // as an option next. The value is taken as it stands, even when it begins with dashes.
  auto need = [&](int& i, const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long long n = 0;
    if (a == "--help" || a == "-h") {
      o.showHelp = true;
    } else if (a == "--version") {
      o.showVersion = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen" || a == "--window") {
      // Both flags give the optional a value: false means a window was asked for, while empty
      // leaves the choice as it was last time.
      o.fullscreen = a == "--fullscreen";
    } else if (a == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--ad-stand-in") {
      o.adStandIn = true;
    } else if (a == "--demo") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      // "--demo ui" becomes the scene "demo:ui"; an unknown name is caught later, when Main looks
      // the scene up.
      o.scene = "demo:" + *v;
      o.headless = true;
      // Fills in the count only while it is unset, so "--frames 5 --demo ui" runs 5 frames, as
      // does the reverse order.
      if (o.frames < 0) o.frames = 30;
    } else if (a == "--scene" || a == "--script" || a == "--data-dir" || a == "--cache-dir" ||
               a == "--config-dir" || a == "--log" || a == "--screenshot" || a == "--assets" || a == "--clock") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      if (a == "--scene") o.scene = *v;
      if (a == "--script") o.script = *v;
      if (a == "--data-dir") o.dataDir = *v;
      if (a == "--cache-dir") o.cacheDir = *v;
      if (a == "--config-dir") o.configDir = *v;
      if (a == "--log") o.logFile = *v;
      if (a == "--screenshot") o.screenshot = *v;
      if (a == "--assets") o.assetDir = *v;
      if (a == "--clock") {
        // Parsed here just to refuse a bad date early. The text is what is kept, and Main parses
        // it again for the engine.
        if (!engine::LocalDateTime::Parse(*v)) {
          error = "--clock needs a date and time \"YYYY-MM-DD HH:MM[:SS]\", not \"" + *v + "\"";
          return std::nullopt;
        }
        o.clock = *v;
      }
    } else if (a == "--frames" || a == "--seed" || a == "--dpi") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      // Zero is accepted. A typed -1 is refused, as that is the default that marks frames as not
      // given.
      if (!ParseInt(*v, n) || n < 0) {
        error = a + " needs a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
      if (a == "--frames") o.frames = static_cast<int>(n);
      if (a == "--seed") o.seed = static_cast<uint64_t>(n);
      if (a == "--dpi") o.dpi = static_cast<float>(n);
    } else if (a == "--screen") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      const size_t x = v->find('x');
      long long w = 0, h = 0;
      // "1280x720" splits at index 4 into 1280 and 720; "1280x720x2" fails because "720x2" is not
      // a whole number. The npos test must come first: without an x, x + 1 would wrap to 0.
      if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "--screen needs WIDTHxHEIGHT (64 to 8192 pixels), not \"" + *v + "\"";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--pref") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      const size_t eq = v->find('=');
      // The first equals sign splits, so "a=b=c" gives the key "a" and the value "b=c". An empty
      // key is refused, an empty value is not.
      if (eq == std::string::npos || eq == 0) {
        error = "--pref needs KEY=VALUE, not \"" + *v + "\"";
        return std::nullopt;
      }
      o.prefs.emplace_back(v->substr(0, eq), v->substr(eq + 1));
    } else {
      // Bare words land here too, and so does "--scene=Build": a value must be an argument of its
      // own.
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
