// Every way out of the game keeps the house being built: a stop signal, and a
// game killed outright at a random moment, which may lose only the last few
// seconds. The real program runs in the background here, so the test can stop
// it from outside while it builds. (The window build's ways out are played in
// tests/window.)
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "ScenarioRunner.h"

namespace leaving_test {
namespace {

using scenario::Play;
using json = nlohmann::json;

json ReadJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  return json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
}

/// The game started in the background, headless, on a script, in `dir`.
class Running {
 public:
  Running(const std::string& dir, const std::string& script, const std::vector<std::string>& args) : dir_(dir) {
    std::ofstream(dir + "/play.script") << script;
    std::vector<std::string> words = {ZORVANTA_BINARY, "--headless", "--script", "play.script", "--data-dir", "data",
                                      "--cache-dir", "cache", "--config-dir", "config", "--scene", "Build"};
    words.insert(words.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(127);
      const int out = ::open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::vector<char*> argv;
      for (auto& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Running() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  /// Waits until the game has written the dump `file` whole (in its folder); false
  /// when it ended first or took too long.
  bool WaitForDump(const std::string& file, double seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (ReadJson(dir_ + "/" + file).is_object()) return true;
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
        ended_ = true;
        status_ = raw;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void Signal(int signal) const { ::kill(pid_, signal); }
  /// The raw wait status once the game has ended (killed after `seconds`).
  int Wait(double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ended_ && std::chrono::steady_clock::now() < until) {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
      ended_ = true;
    }
    return status_;
  }
  std::string Output() const {
    std::ifstream in(dir_ + "/output.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

const std::string kBuildHouse =
    "frames 3\nclick \"Build Toggle\"\nwait 0.5\nclick \"Grid/Bungalow Base\"\nframes 2\n"
    "click \"Door Toggle\"\nframes 2\nclick \"Grid/Door_Rectangle_Plain_1\"\nframes 2\n";

size_t PartsIn(const json& dump) {
  size_t n = 0;
  for (auto& o : dump["objects"]) {
    const std::string path = o["path"];
    if (path.starts_with("Building/") && o.contains("sprite")) ++n;
  }
  return n;
}

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, EndsTheGameCleanlyAndTheNextStartBringsTheHouseBack) {
  const std::string dir = scenario::FreshDir("signal");
  {
    // The door is carried on and on, so the building never stands still long enough
    // to be kept on its own: only the way out can keep it.
    Running game(dir,
                 kBuildHouse + "click \"Door Toggle\"\nframes 2\ndump built.json\n"
                               "drag \"obj:Building/Door_Rectangle_Plain_1\" world:5,-2 100000\n",
                 scenario::kTutorialDone);
    ASSERT_TRUE(game.WaitForDump("built.json")) << game.Output();
    ASSERT_EQ(PartsIn(ReadJson(dir + "/built.json")), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    game.Signal(GetParam());
    const int raw = game.Wait();
    const std::string output = game.Output();
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by the signal itself: " << output;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << output;
    const size_t asked = output.find("Asked to stop (");
    ASSERT_NE(asked, std::string::npos) << output;
    EXPECT_NE(output.find("The house is kept as a draft", asked), std::string::npos) << output;
  }
  const auto next = Play("frames 3\ndump back.json\n", scenario::kTutorialDone, dir);
  ASSERT_EQ(next.status, 0) << next.output;
  const json back = next.Dump("back.json");
  EXPECT_NE(scenario::Part(back, "Bungalow Base"), nullptr) << next.output;
  EXPECT_NE(scenario::Part(back, "Door_Rectangle_Plain_1"), nullptr) << next.output;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(info.param == SIGTERM  ? "SIGTERM"
                                                                   : info.param == SIGINT ? "SIGINT"
                                                                                          : "SIGHUP"); });

TEST(RunEnds, TheHouseBuiltJustBeforeTheScriptEndsIsKept) {
  // The script ends at once after the door, long before the building would be kept
  // on its own: the end of the run keeps it.
  const std::string dir = scenario::FreshDir("ends");
  const auto built = Play(kBuildHouse, scenario::kTutorialDone, dir);
  ASSERT_EQ(built.status, 0) << built.output;
  const auto next = Play("frames 3\ndump back.json\n", scenario::kTutorialDone, dir);
  ASSERT_EQ(next.status, 0) << next.output;
  const json back = next.Dump("back.json");
  EXPECT_NE(scenario::Part(back, "Bungalow Base"), nullptr) << built.output;
  EXPECT_NE(scenario::Part(back, "Door_Rectangle_Plain_1"), nullptr) << built.output;
}

// A part every step, with pauses long and short between them; each step is dumped
// when it is made, so after the kill the test knows how far the game had come.
constexpr int kSteps = 8;
const double kPauses[kSteps] = {0.5, 3.5, 0.3, 1.0, 4.0, 0.6, 2.5, 0.4};

std::string StepScript() {
  std::string script = kBuildHouse + "dump step0.json\n";
  for (int k = 1; k < kSteps; ++k)
    script += "click \"Grid/Door_Rectangle_Plain_1\"\nframes 2\ndump step" + std::to_string(k) + ".json\nwait " +
              std::to_string(kPauses[k]) + "\n";
  return script + "wait 600\n";
}

TEST(KilledOutright, AtARandomMomentWhileBuildingLosesAtMostTheLastFewSeconds) {
  // What the game may lose: the settling time before it keeps the house, plus a
  // look at the building and a frame.
  constexpr double kMayLose = 3.0;
  std::random_device device;
  const unsigned seed = device();
  std::mt19937 dice(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  for (int round = 0; round < 3; ++round) {
    const std::string dir = scenario::FreshDir("kill");
    const int after = std::uniform_int_distribution<int>(1, kSteps - 1)(dice);
    const int extraMs = std::uniform_int_distribution<int>(0, 400)(dice);
    SCOPED_TRACE("killed " + std::to_string(extraMs) + " ms after step " + std::to_string(after));
    {
      Running game(dir, StepScript(), scenario::kTutorialDone);
      ASSERT_TRUE(game.WaitForDump("step" + std::to_string(after) + ".json")) << game.Output();
      std::this_thread::sleep_for(std::chrono::milliseconds(extraMs));
      game.Signal(SIGKILL);
      const int raw = game.Wait();
      ASSERT_TRUE(WIFSIGNALED(raw)) << game.Output();
    }
    // How far the game had come: the steps whose dump is whole, with their game time.
    std::vector<std::pair<double, size_t>> steps;  // (time, parts)
    for (int k = 0; k < kSteps; ++k) {
      const json step = ReadJson(dir + "/step" + std::to_string(k) + ".json");
      if (!step.is_object()) break;
      steps.emplace_back(step["time"].get<double>(), PartsIn(step));
    }
    ASSERT_GT(steps.size(), static_cast<size_t>(after));
    const double reached = steps.back().first;
    // The house may be as it stood at any moment from kMayLose before the last step on;
    // before the first step there was no house, and no draft.
    std::vector<size_t> allowed;
    if (steps.front().first >= reached - kMayLose) allowed.push_back(0);
    for (size_t k = 0; k < steps.size(); ++k)
      if (k + 1 == steps.size() || steps[k + 1].first >= reached - kMayLose) allowed.push_back(steps[k].second);

    const json draft = ReadJson(dir + "/data/Draft.json");
    const size_t kept = draft.is_object() ? draft["list"].size() : 0;
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), kept), allowed.end())
        << "the draft holds " << kept << " parts; the game had made " << steps.back().second << " at "
        << reached << " s";
    // Whatever moment it was killed at, the next start is clean and brings back what was kept.
    const auto next = Play("frames 3\ndump back.json\n", scenario::kTutorialDone, dir);
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(next.output.find("[error]"), std::string::npos) << next.output;
    EXPECT_EQ(PartsIn(next.Dump("back.json")), kept);
  }
}

}  // namespace
}  // namespace leaving_test
