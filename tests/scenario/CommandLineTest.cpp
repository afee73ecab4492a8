// The program's command line: finding its content, naming a scene, the help text.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ScenarioRunner.h"
#include "engine/core/FileAccess.h"

using scenario::FreshDir;
using scenario::Quote;
using scenario::Shell;

namespace {

// Runs the built program through the shell, as a player would, and judges it by its exit status,
// its printed text and the files it leaves. Status 1 stands for missing content or output that
// cannot be written, 2 for an unknown scene and 3 for a second copy on the same folders. Each test
// works in fresh folders; the last one shares a set between copies on purpose, and there the order
// of starting, locking and killing matters.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character on, so overlapping matches count: "aa" is found twice in
  // "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(CommandLine, WithoutItsContentTheGameSaysWhereItLookedAndStops) {
  const std::string dir = FreshDir("content");
  std::filesystem::create_directories(dir + "/empty");
  std::ofstream(dir + "/file") << "not a folder";
  struct Case {
    std::string words;    // before the program
    std::string options;  // after it
    std::string folder;   // the one place looked at
    std::string problem;
  };
  // The folder is absent, empty, or a plain file in turn. The empty one passes the first check and
  // fails on the first folder expected inside it. The last case gives a good variable and a bad
  // option, so only the option's folder may be named.
  const Case cases[] = {
      {"ZORVANTA_ASSETS=" + Quote(dir + "/gone"), "", dir + "/gone", "there is no such folder"},
      {"", "--assets " + Quote(dir + "/empty"), dir + "/empty", "its folder Background: there is no such folder"},
      {"", "--assets " + Quote(dir + "/file"), dir + "/file", "it is not a folder"},
      // The option wins over the variable.
      {"ZORVANTA_ASSETS=" + Quote(ZORVANTA_ASSET_DIR), "--assets " + Quote(dir + "/gone"), dir + "/gone",
       "there is no such folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words + " " + c.options);
    // In a window, to show that the check comes before the window would open.
    auto run = Shell(c.words + " " + Quote(ZORVANTA_BINARY) + " --frames 1 " + c.options, dir);
    EXPECT_EQ(run.status, 1);
    // The whole output is compared, so any extra line fails the test too.
    EXPECT_EQ(run.output, "zorvanta: the game's pictures and sounds were not found.\n  looked in " + c.folder + ": " +
                              c.problem +
                              "\nPoint to the folder that holds them with --assets DIR or the environment "
                              "variable ZORVANTA_ASSETS=DIR.\n");
  }
}

TEST(CommandLine, AnUnknownSceneIsReportedOnce) {
  auto run = Shell(Quote(ZORVANTA_BINARY) + " --headless --scene Nowhere", FreshDir("scene"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(Count(run.output, "Nowhere"), 1u) << run.output;
  EXPECT_NE(run.output.find("there is no scene \"Nowhere\""), std::string::npos) << run.output;
}

TEST(CommandLine, HelpNamesTheMainMenuAsTheFirstScene) {
  auto run = Shell(Quote(ZORVANTA_BINARY) + " --help", FreshDir("help"));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("--scene NAME        the first scene (default: the main menu"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("--assets DIR"), std::string::npos);
}

TEST(CommandLine, AHelpOrVersionThatCannotBeWrittenFails) {
  for (const std::string option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    // Every write to /dev/full fails for lack of space. Only standard output is sent there, so the
    // complaint, which goes elsewhere, can still be read.
    auto full = Shell("(" + Quote(ZORVANTA_BINARY) + " " + option + " >/dev/full)", FreshDir("full"));
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.output.find("cannot be written: No space left on device"), std::string::npos) << full.output;
    // The same option with a working output must succeed, which shows that the failure above came
    // from the full device.
    EXPECT_EQ(Shell(Quote(ZORVANTA_BINARY) + " " + option + " >/dev/null", FreshDir("null")).status, 0);
  }
}

TEST(CommandLine, TheReadmesExampleScriptPlaysAsTheReadmeSaysToStartIt) {
  std::ifstream in(std::string(ZORVANTA_TEST_DIR) + "/../README.md");
  const std::string readme(std::istreambuf_iterator<char>(in), {});
  const size_t section = readme.find("## Playing a session from a script");
  ASSERT_NE(section, std::string::npos);
  // Searching from the section's heading passes over any earlier mention of the command.
  const size_t line = readme.find("`zorvanta --headless --pref", section);
  ASSERT_NE(line, std::string::npos);
  // Takes the text between the backticks: with the opening one at 100 and the closing one at 140,
  // it copies 39 characters from 101.
  const std::string command = readme.substr(line + 1, readme.find('`', line + 1) - line - 1);
  // The script is the first fenced block after the command; the 4 steps over the fence and its
  // line break.
  const size_t open = readme.find("```\n", line) + 4, close = readme.find("```", open);
  const std::string dir = FreshDir("readme");
  std::ofstream(dir + "/house.script") << readme.substr(open, close - open);
  // The script was saved under this name, so the command has to ask for the same one.
  ASSERT_NE(command.find("--script house.script"), std::string::npos) << command;
  // The leading program name is swapped for the built binary, and the folder options keep the
  // session's files inside the test's own folder.
  auto run = Shell("cd " + Quote(dir) + " && SDL_AUDIODRIVER=dummy " + Quote(ZORVANTA_BINARY) + command.substr(std::string("zorvanta").size()) +
                       " --data-dir data --cache-dir cache --config-dir config",
                   dir);
  ASSERT_EQ(run.status, 0) << command << "\n" << run.output;
  EXPECT_TRUE(std::filesystem::exists(dir + "/house.png"));
  std::ifstream dumpFile(dir + "/house.json");
  // With exceptions off, a missing or broken dump parses to a discarded value, and the next line
  // reports it as a plain failure.
  const auto dump = nlohmann::json::parse(dumpFile, nullptr, false);
  ASSERT_TRUE(dump.is_object());
  bool base = false;
  for (auto& o : dump["objects"]) base = base || o["name"] == "Bungalow Base";
  EXPECT_TRUE(base) << "the bungalow was picked";
}

TEST(CommandLine, ASecondCopyOnTheSameFoldersDoesNotStartAndLeavesTheFirstCopysSaveAlone) {
  const std::string dir = FreshDir("second-copy");
  const std::string folders = " --headless --data-dir data --cache-dir cache --config-dir config";
  // The first copy plays a long while; a save of its own is half-way (its temporary file).
  std::ofstream(dir + "/long.script") << "wait 100000\n";
  std::filesystem::create_directories(dir + "/data");
  const std::string inProgress = dir + "/data/.Slot1.json.Ab3dE9";
  std::ofstream(inProgress) << "half a house";
  // The shell starts the game in the background, prints its process number and ends, so pclose
  // does not wait for the long script. The semicolon after cd matters: with && the whole chain
  // would go to the background, and the number could be that of a shell instead of the game.
  FILE* first = ::popen(("cd " + Quote(dir) + "; SDL_AUDIODRIVER=dummy " + Quote(ZORVANTA_BINARY) + folders +
                         " --script long.script >first.log 2>&1 & echo $!")
                            .c_str(),
                        "r");
  ASSERT_NE(first, nullptr);
  long pid = 0;
  ASSERT_EQ(std::fscanf(first, "%ld", &pid), 1);
  ::pclose(first);
  // Until the first copy holds its folders (read from the kernel's list of locks,
  // so that looking never takes the lock from under it).
  const std::string lock = dir + "/data/" + engine::AppFolders::kLockName;
  const auto locked = [&lock] {
    struct stat info {};
    if (::stat(lock.c_str(), &info) != 0) return false;
    std::ifstream locks("/proc/locks");
    // The inode is the last part of a colon-separated field, so the colon and the space pin it
    // down whole: ":12 " does not match inside ":112 ".
    const std::string inode = ":" + std::to_string(info.st_ino) + " ";
    for (std::string line; std::getline(locks, line);)
      if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
    return false;
  };
  bool held = false;
  // Up to 200 looks, 50 milliseconds apart, give the first copy about ten seconds to start.
  for (int i = 0; i < 200 && !held; ++i) {
    held = locked();
    if (!held) ::usleep(50000);
  }
  ASSERT_TRUE(held) << "the first copy did not start";
  // The save in progress was the first copy's own, written after its start: put it back.
  std::ofstream(inProgress) << "half a house";

  const auto second = Shell("cd " + Quote(dir) + " && SDL_AUDIODRIVER=dummy " + Quote(ZORVANTA_BINARY) + folders +
                                " --scene MainMenu",
                            dir);
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  EXPECT_EQ(second.status, 3) << second.output;
  EXPECT_EQ(Count(second.output, "another copy of the game is already running"), 1u) << second.output;
  EXPECT_TRUE(std::filesystem::exists(inProgress)) << "the first copy's save in progress is left alone";

  // With the first copy gone, the next start clears what its end left behind.
  const auto after = Shell("cd " + Quote(dir) + " && printf 'frames 2\\n' >quick.script && SDL_AUDIODRIVER=dummy " +
                               Quote(ZORVANTA_BINARY) + folders + " --scene MainMenu --script quick.script",
                           dir);
  // The kill gave the first copy no chance to tidy up, but the kernel drops a lock along with its
  // process, so this start can take the folders.
  EXPECT_EQ(after.status, 0) << after.output;
  // The same file that the refused copy had to leave alone must go now that no running copy owns
  // it.
  EXPECT_FALSE(std::filesystem::exists(inProgress));
}

}  // namespace
