// The game in a real window: an X server of its own (Xvfb) with a window
// manager (openbox), driven from outside as a player's desktop would (xdotool):
// minimised it waits without spending the processor, F11 and Escape switch full
// screen and the choice is kept, closed, stopped or minimised and killed right
// after building it keeps the house; with no display it says so and stops.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "scenario/ScenarioRunner.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using scenario::Quote;
using scenario::Shell;

namespace {

/// A program started in the background (its own process group), ended with the object.
class Background {
 public:
  explicit Background(const std::string& command) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Background() { Stop(); }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  pid_t Pid() const { return pid_; }
  /// Asks it to end (SIGTERM), then waits; its exit status, or -1 when it had to be killed.
  int Stop(std::chrono::milliseconds patience = 3000ms) {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    for (auto waited = 0ms; waited < patience; waited += 20ms) {
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        pid_ = -1;
        return status_;
      }
      std::this_thread::sleep_for(20ms);
    }
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return status_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

/// Processor time the process has used so far, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10000ms) {
  for (auto waited = 0ms; waited < limit; waited += 50ms) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

/// An X screen of 1024x768 with openbox, and the game in a window on it.
class WindowTest : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 1024, kScreenHeight = 768;

  void SetUp() override {
    for (const char* tool : {"Xvfb", "openbox", "xdotool"})
      if (Shell(std::string("command -v ") + tool, "/").status != 0) GTEST_SKIP() << "no " << tool << " here";
    dir = scenario::FreshDir("window");
    // The X server picks a free display and says which: tests (ours and others')
    // run side by side.
    x = std::make_unique<Background>("Xvfb -displayfd 1 -screen 0 " + std::to_string(kScreenWidth) + "x" +
                                     std::to_string(kScreenHeight) + "x24 -nolisten tcp 2>/dev/null >" +
                                     Quote(dir + "/display"));
    ASSERT_TRUE(WaitFor([&] { return ReadAll(dir + "/display").find('\n') != std::string::npos; }))
        << "the X server did not start";
    display = std::stoi(ReadAll(dir + "/display"));
    wm = std::make_unique<Background>(Env() + " openbox >/dev/null 2>&1");
    std::this_thread::sleep_for(500ms);  // openbox takes the screen
  }
  void TearDown() override {
    game.reset();
    wm.reset();
    x.reset();
  }
  /// The display's environment. In the sanitizer build the display's own libraries
  /// (the desktop bus, the GL driver) keep a little memory to the end, which would
  /// read as the game's leak; the headless runs check the game's leaks.
  std::string Env() const {
    return "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:" + std::to_string(display) +
           " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";
  }
  /// Starts the game in a window and waits for it to show; its window id.
  std::string Start(const std::string& options = "") {
    game = std::make_unique<Background>(Env() + " " + Quote(ZORVANTA_BINARY) + " --data-dir " + Quote(dir + "/data") +
                                        " --cache-dir " + Quote(dir + "/cache") + " --config-dir " +
                                        Quote(dir + "/config") + " --log " + Quote(dir + "/game.log") + " " + options +
                                        " >>" + Quote(dir + "/output") + " 2>&1");
    std::string id;
    WaitFor([&] {
      auto found = Shell(Env() + " xdotool search --onlyvisible --pid " + std::to_string(game->Pid()), "/");
      id = found.output.substr(0, found.output.find('\n'));
      return found.status == 0 && !id.empty();
    });
    // The first frames (the scene's loading) are not what is measured.
    std::this_thread::sleep_for(1500ms);
    return id;
  }
  std::string Log() const { return ReadAll(dir + "/game.log"); }
  /// Processor seconds the game spends in `span`.
  double CpuOver(std::chrono::milliseconds span) {
    const double before = CpuSeconds(game->Pid());
    std::this_thread::sleep_for(span);
    return CpuSeconds(game->Pid()) - before;
  }
  /// The window's size as the window manager has it.
  std::pair<int, int> Size(const std::string& id) {
    auto geometry = Shell(Env() + " xdotool getwindowgeometry --shell " + id, "/");
    int w = 0, h = 0;
    std::istringstream lines(geometry.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("WIDTH=")) w = std::stoi(line.substr(6));
      if (line.starts_with("HEIGHT=")) h = std::stoi(line.substr(7));
    }
    return {w, h};
  }
  bool FillsTheScreen(const std::string& id) { return Size(id) == std::pair<int, int>{kScreenWidth, kScreenHeight}; }
  void Key(const std::string& id, const std::string& key) {
    Shell(Env() + " xdotool windowactivate --sync " + id + " key --clearmodifiers " + key, "/");
  }
  /// The full-screen preference as last written, or -1.
  int FullscreenPreference() {
    const auto prefs = nlohmann::json::parse(ReadAll(dir + "/config/prefs.json"), nullptr, false);
    if (!prefs.is_object()) return -1;
    for (auto& [key, value] : prefs.items())
      if (key == "fullscreen" && value.is_object()) return value.value("int", -1);
    return -1;
  }

  std::string dir;
  int display = 0;
  std::unique_ptr<Background> x, wm, game;
};

TEST_F(WindowTest, MinimisedTheGameDrawsNothingAndItsSoundWaitsUntilItIsBack) {
  const std::string id = Start("--pref tutorial=1");
  ASSERT_FALSE(id.empty()) << ReadAll(dir + "/output");
  const double shown = CpuOver(2000ms);

  Shell(Env() + " xdotool windowminimize --sync " + id, "/");
  ASSERT_TRUE(WaitFor([&] { return Log().find("the game waits, its sound paused") != std::string::npos; })) << Log();
  std::this_thread::sleep_for(300ms);
  const double away = CpuOver(2000ms);
  // Drawing 60 frames a second in software keeps a processor busy; waiting does not.
  std::printf("processor in 2 s: shown %.3f s, minimised %.3f s\n", shown, away);
  EXPECT_LT(away, 0.06) << "shown: " << shown << " s of processor in 2 s";
  EXPECT_LT(away, shown / 4) << "shown: " << shown << " s, minimised: " << away << " s";

  Shell(Env() + " xdotool windowactivate " + id, "/");
  ASSERT_TRUE(WaitFor([&] { return Log().find("The window is back: the game goes on.") != std::string::npos; }))
      << Log();
  std::this_thread::sleep_for(300ms);
  EXPECT_GT(CpuOver(1000ms), away) << "it draws again";
  EXPECT_EQ(game->Stop(), 0) << "a window told to end ends as a closed one";
}

TEST_F(WindowTest, F11SwitchesFullScreenEscapeLeavesItAndTheChoiceIsKept) {
  std::string id = Start();
  ASSERT_FALSE(id.empty()) << ReadAll(dir + "/output");
  ASSERT_FALSE(FillsTheScreen(id));
  Key(id, "F11");
  EXPECT_TRUE(WaitFor([&] { return FillsTheScreen(id); })) << Size(id).first << "x" << Size(id).second;
  EXPECT_TRUE(WaitFor([&] { return FullscreenPreference() == 1; })) << ReadAll(dir + "/config/prefs.json");
  ASSERT_EQ(game->Stop(), 0);

  // Started again, it opens on the whole screen, as it was left.
  id = Start();
  EXPECT_TRUE(WaitFor([&] { return FillsTheScreen(id); }));
  Key(id, "Escape");
  EXPECT_TRUE(WaitFor([&] { return !FillsTheScreen(id); }));
  EXPECT_TRUE(WaitFor([&] { return FullscreenPreference() == 0; }));
  Key(id, "alt+Return");
  EXPECT_TRUE(WaitFor([&] { return FillsTheScreen(id); }));
  ASSERT_EQ(game->Stop(), 0);

  // The command line chooses for this start and the next.
  id = Start("--window");
  EXPECT_FALSE(FillsTheScreen(id));
  EXPECT_TRUE(WaitFor([&] { return FullscreenPreference() == 0; }));
}

// A base made by mouse on the real window, then the window left at once, before
// the house could have been kept on its own: the next start brings it back.
struct LeaveCase {
  const char* label;
  enum class Way { Close, Terminate, MinimiseThenKill } way;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.label; }

class LeavingTheWindow : public WindowTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheWindow, RightAfterBuildingKeepsTheHouse) {
  // Where the controls are: the same screen headless (a virtual display reports no
  // density, so the window takes 160 dpi too).
  const auto layout = scenario::Play("frames 3\ndump closed.json\nclick \"Build Toggle\"\nwait 1.2\ndump open.json\n",
                                     {"--pref", "tutorial=1", "--screen", "800x450", "--dpi", "160"},
                                     scenario::FreshDir("layout"));
  ASSERT_EQ(layout.status, 0) << layout.output;
  const auto centre = [](const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* o = scenario::Object(dump, path);
    if (!o) return std::string();
    const nlohmann::json& r = (*o)["ui"]["screenRect"];
    return std::to_string(static_cast<int>(r["x"].get<float>() + r["width"].get<float>() / 2)) + " " +
           std::to_string(static_cast<int>(r["y"].get<float>() + r["height"].get<float>() / 2));
  };
  const std::string toggle = centre(layout.Dump("closed.json"), "Interface/Main UI/Rail/Build Toggle");
  const std::string base =
      centre(layout.Dump("open.json"), "Interface/Main UI/Panel Dock/Build Panel/Scroll/Grid/Bungalow Base");
  ASSERT_FALSE(toggle.empty() || base.empty());

  const std::string id = Start("--scene Build --pref tutorial=1 --screen 800x450");
  ASSERT_FALSE(id.empty()) << ReadAll(dir + "/output");
  Shell(Env() + " xdotool mousemove --window " + id + " " + toggle + " click 1", "/");
  std::this_thread::sleep_for(2000ms);  // the panel slides open
  Shell(Env() + " xdotool mousemove --window " + id + " " + base + " click 1", "/");
  // Time for the frames that make the base, well inside the seconds the house takes to settle.
  std::this_thread::sleep_for(800ms);
  switch (GetParam().way) {
    case LeaveCase::Way::Close:
      Key(id, "alt+F4");
      // Ended on its own (a zombie until it is waited for), before anything else could stop it.
      EXPECT_TRUE(WaitFor([&] {
        const std::string stat = ReadAll("/proc/" + std::to_string(game->Pid()) + "/stat");
        const size_t close = stat.rfind(')');
        return close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0;
      })) << Log();
      EXPECT_EQ(game->Stop(), 0);
      break;
    case LeaveCase::Way::Terminate:
      EXPECT_EQ(game->Stop(), 0) << Log();
      break;
    case LeaveCase::Way::MinimiseThenKill: {
      // Held away, the game may be ended without a word: it kept the house when it went.
      const auto held = [&] {
        const std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find("the game waits"); at != std::string::npos; at = log.find("the game waits", at + 1)) ++n;
        return n;
      };
      const size_t before = held();
      Shell(Env() + " xdotool windowminimize --sync " + id, "/");
      ASSERT_TRUE(WaitFor([&] { return held() > before; })) << Log();
      ::kill(game->Pid(), SIGKILL);
      break;
    }
  }
  game.reset();
  const auto next = scenario::Play("frames 3\ndump back.json\n", scenario::kTutorialDone, dir);
  ASSERT_EQ(next.status, 0) << next.output;
  EXPECT_NE(scenario::Part(next.Dump("back.json"), "Bungalow Base"), nullptr) << Log();
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTheWindow,
                         ::testing::Values(LeaveCase{"Closed", LeaveCase::Way::Close},
                                           LeaveCase{"SIGTERM", LeaveCase::Way::Terminate},
                                           LeaveCase{"MinimisedThenKilled", LeaveCase::Way::MinimiseThenKill}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(NoDisplay, TheGameSaysThereIsNoneAndStopsAtOnce) {
  const std::string dir = scenario::FreshDir("nodisplay");
  for (const std::string display : {"DISPLAY=:1999", "-u DISPLAY"}) {
    SCOPED_TRACE(display);
    const auto start = std::chrono::steady_clock::now();
    auto run = Shell("env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY " + display + " SDL_AUDIODRIVER=dummy " +
                         Quote(ZORVANTA_BINARY) + " --frames 600 --data-dir data --cache-dir cache --config-dir config",
                     dir);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("zorvanta: no display can be reached ("), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("run it with --headless"), std::string::npos) << run.output;
  }
}

}  // namespace
