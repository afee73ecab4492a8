// Plays a script through the real zorvanta program, headless, in its own
// folders, and reads back what it wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"

namespace scenario {

struct Run {
  int status = -1;
  std::string output;  // stdout and stderr together
  std::string dir;     // the play-through's folder (data/, cache/, config/, files the script wrote)
  nlohmann::json Dump(const std::string& name = "dump.json") const {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    if (!in) return nullptr;
    // Read whole first: parsing from a string is several times quicker than from a stream.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return nlohmann::json::parse(text, nullptr, false);
  }
  std::string File(const std::string& name) const { return dir + "/" + name; }
};

/// The folders made during the current test.
inline std::vector<std::string>& TestFolders() {
  static std::vector<std::string> folders;
  return folders;
}

/// A passed test leaves nothing behind; a failed one keeps its folders to look at.
class TestFolderCleaner final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override {
    for (const std::string& dir : TestFolders()) {
      if (info.result()->Passed())
        std::filesystem::remove_all(dir);
      else
        std::printf("The play-through folder %s is kept.\n", dir.c_str());
    }
    TestFolders().clear();
  }
};
inline const bool kTestFolderCleanerAdded = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestFolderCleaner);
  return true;
}();

inline std::string FreshDir(const std::string& label) {
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("zorvanta-scenario-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TestFolders().push_back(dir.string());
  return dir.string();
}

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

/// Runs a shell command line, stdout and stderr together.
inline Run Shell(const std::string& command, const std::string& dir) {
  Run run;
  run.dir = dir;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

/// Runs `script` (its file names are relative to the run's folder) with extra
/// command-line words; keeps the folder of an earlier run when `reuse` is given.
inline Run Play(const std::string& script, const std::vector<std::string>& args = {}, const std::string& reuse = "") {
  const std::string dir =
      reuse.empty() ? FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()) : reuse;
  std::ofstream(dir + "/play.script") << script;
  std::string cmd = "cd " + Quote(dir) + " && SDL_AUDIODRIVER=dummy " + Quote(ZORVANTA_BINARY) +
                    " --headless --script play.script --data-dir data --cache-dir cache --config-dir config";
  // The play-throughs start in the build scene unless they name another.
  if (std::find(args.begin(), args.end(), "--scene") == args.end()) cmd += " --scene Build";
  for (auto& a : args) cmd += " " + Quote(a);
  return Shell(cmd, dir);
}

/// A returning player: the guided first play is behind them.
inline const std::vector<std::string> kTutorialDone = {"--pref", "tutorial=1"};

/// A rectangle on the screen, in pixels.
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
  bool Contains(float px, float py) const { return px >= x && px <= Right() && py >= y && py <= Bottom(); }
  bool Overlaps(const Box& o) const { return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom(); }
  bool Inside(float width, float height) const {
    return w > 0 && h > 0 && x >= 0 && y >= 0 && Right() <= width && Bottom() <= height;
  }
  /// The distance between two boxes that do not overlap (0 when they touch or overlap).
  float Gap(const Box& o) const {
    const float dx = std::max({0.f, o.x - Right(), x - o.Right()});
    const float dy = std::max({0.f, o.y - Bottom(), y - o.Bottom()});
    return std::max(dx, dy);
  }
};

/// The one part of that name in the building (at any depth), or null.
inline const nlohmann::json* Part(const nlohmann::json& dump, const std::string& name) {
  for (auto& o : dump["objects"])
    if (o["name"] == name && std::string(o["path"]).starts_with("Building/")) return &o;
  return nullptr;
}

/// The dump's object at `path` (exact), or null.
inline const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
  for (auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

/// Every dump object whose path ends with `suffix`.
inline std::vector<const nlohmann::json*> ObjectsEndingWith(const nlohmann::json& dump, const std::string& suffix) {
  std::vector<const nlohmann::json*> out;
  for (auto& o : dump["objects"]) {
    const std::string p = o["path"];
    if (p == suffix || (p.size() > suffix.size() && p.ends_with("/" + suffix))) out.push_back(&o);
  }
  return out;
}

/// How many log lines contain `text`.
inline size_t LogCount(const nlohmann::json& dump, const std::string& text) {
  size_t count = 0;
  for (auto& line : dump["log"])
    if (line["text"].get<std::string>().find(text) != std::string::npos) ++count;
  return count;
}

}  // namespace scenario
