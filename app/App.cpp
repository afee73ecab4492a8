#include "app/App.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Core.h"

namespace app {

int Main(int argc, char** argv) {
  engine::EngineOptions options;
  int frames = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--version") {
      std::printf("zorvanta %s\n", ZORVANTA_VERSION);
      return 0;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--frames" && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    }
  }
  engine::Engine engine(options);
  for (int f = 0; frames < 0 ? f < 10 : f < frames; ++f) engine.Step();
  return 0;
}

}  // namespace app
