// Who the running program is. The engine names it in its messages, its folders
// and the window title, but learns the name from the program (EngineOptions::app).
#pragma once

#include <string>

namespace engine {

struct AppInfo {
  /// Lower case, no spaces: the folders' name (~/.local/share/<id>) and the
  /// prefix of messages on the terminal.
  std::string id = "app";
  /// What a person reads: the window title.
  std::string title = "App";
  std::string version = "0";

  /// The program's, once an engine has started (defaults before that).
  static const AppInfo& Current();
  static void Set(const AppInfo& info);
};

}  // namespace engine
