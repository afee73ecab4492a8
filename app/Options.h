// The command line of the zorvanta program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::optional<bool> fullscreen;  // --fullscreen / --window; empty: as last chosen
  bool drawEveryFrame = false;  // headless: draw frames nobody looks at too
  std::string scene;  // empty: the game's first scene
  std::string script;
  int frames = -1;    // headless without a script: how many frames to run
  int width = 1920, height = 1080;
  float dpi = 160;
  std::string assetDir;  // empty: $ZORVANTA_ASSETS, else beside the program
  std::string dataDir, cacheDir, configDir;
  bool offline = false;
  bool adStandIn = false;  // --ad-stand-in: draw the ads stand-in's placeholders
  uint64_t seed = 1;
  std::string clock;  // --clock: where the device's clock starts, "YYYY-MM-DD HH:MM[:SS]"
  std::string logFile;
  std::string screenshot;  // written after the last frame
  std::vector<std::pair<std::string, std::string>> prefs;  // --pref KEY=VALUE
  bool showHelp = false;
  bool showVersion = false;
};

/// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
/// What `--help` prints.
std::string HelpText();

}  // namespace app
