// A template file from outside: read it into objects and components; whatever
// builds is copied into a running scene, stepped a frame and destroyed.
#include <unistd.h>

#include <filesystem>

#include "FuzzSupport.h"
#include "engine/core/Core.h"
#include "nlohmann/json.hpp"

namespace {

// Never destroyed: the tables it would clear on the way out are statics made
// after it (at the first template), so they are gone before any exit handler
// or global destructor of ours runs. The process ends, and takes it along.
engine::Engine* running = nullptr;
std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = (std::filesystem::temp_directory_path() / ("zorvanta-fuzz-template-" + std::to_string(::getpid()))).string();
  engine::EngineOptions options;
  options.echoLog = false;
  options.folders = {folder + "/data", folder + "/cache", folder + "/config"};
  running = new engine::Engine(options);
  std::atexit([] { std::filesystem::remove_all(folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const auto doc = engine::ParseUntrustedJson(fuzz::Text(data, size), "template");
  if (!doc) return 0;
  const auto tmpl = engine::Resources::TemplateFromJson(*doc, "template");
  if (!tmpl) return 0;
  engine::GameObject* copy = engine::GameObject::Instantiate(*tmpl);
  FUZZ_CHECK(copy != nullptr);
  running->Step();
  engine::GameObject::Destroy(copy);
  running->Step();
  return 0;
}
