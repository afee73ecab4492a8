// A headless engine with its own temporary folders, for tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace testing_support {

/// One headless frame: the engine steps a fixed 1/60 s.
inline constexpr float kFrame = engine::Engine::kHeadlessFrameTime;
/// The game's content in the source tree.
inline const std::filesystem::path kAssets{ZORVANTA_ASSET_DIR};

// The process id keeps test programs running side by side apart, and the counter separates calls
// within one: process 4242 gets names ending in 4242-0, then 4242-1.
inline std::string MakeTempDir(const std::string& label) {
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("zorvanta-test-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a folder left by an earlier run may have this name.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

class EngineTest : public ::testing::Test {
 public:
  void SetUp() override {
    root = MakeTempDir("engine");
    options.headless = true;
    options.echoLog = false;
    options.folders = {root + "/data", root + "/cache", root + "/config"};
    StartEngine();
  }
  void TearDown() override {
    // The engine goes first, so it is no longer running when its folders are deleted.
    engine.reset();
    std::filesystem::remove_all(root);
  }
  void StartEngine() { engine = std::make_unique<engine::Engine>(options); }
  // Keeps the folders and current options, so files written earlier are there for the new engine.
  // Without the reset, the new engine would be built while the old one still existed. References
  // taken from world() do not survive this.
  void RestartEngine() {
    engine.reset();
    StartEngine();
  }
  // Frames(60) advances one second; zero or less does nothing.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  engine::World& world() { return engine->GetWorld(); }

  std::string root;
  engine::EngineOptions options;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
