// A template file from outside: read it into objects and components; whatever
// builds is copied into a running scene, stepped a frame and destroyed.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "FuzzSupport.h"
#include "engine/core/Core.h"
#include "nlohmann/json.hpp"

namespace {

std::unique_ptr<engine::Engine> running;
std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = (std::filesystem::temp_directory_path() / ("zorvanta-fuzz-template-" + std::to_string(::getpid()))).string();
  engine::EngineOptions options;
  options.echoLog = false;
  options.folders = {folder + "/data", folder + "/cache", folder + "/config"};
  running = std::make_unique<engine::Engine>(options);
  std::atexit([] {
    running.reset();
    std::filesystem::remove_all(folder);
  });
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
