// The program's command line: finding its content, naming a scene, the help text.
#include <filesystem>
#include <fstream>

#include "ScenarioRunner.h"

using scenario::FreshDir;
using scenario::Quote;
using scenario::Shell;

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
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
    auto full = Shell("(" + Quote(ZORVANTA_BINARY) + " " + option + " >/dev/full)", FreshDir("full"));
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.output.find("cannot be written: No space left on device"), std::string::npos) << full.output;
    EXPECT_EQ(Shell(Quote(ZORVANTA_BINARY) + " " + option + " >/dev/null", FreshDir("null")).status, 0);
  }
}

TEST(CommandLine, TheReadmesExampleScriptPlaysAsTheReadmeSaysToStartIt) {
  std::ifstream in(std::string(ZORVANTA_TEST_DIR) + "/../README.md");
  const std::string readme(std::istreambuf_iterator<char>(in), {});
  const size_t section = readme.find("## Playing a session from a script");
  ASSERT_NE(section, std::string::npos);
  const size_t line = readme.find("`zorvanta --headless --pref", section);
  ASSERT_NE(line, std::string::npos);
  const std::string command = readme.substr(line + 1, readme.find('`', line + 1) - line - 1);
  const size_t open = readme.find("```\n", line) + 4, close = readme.find("```", open);
  const std::string dir = FreshDir("readme");
  std::ofstream(dir + "/house.script") << readme.substr(open, close - open);
  ASSERT_NE(command.find("--script house.script"), std::string::npos) << command;
  auto run = Shell("cd " + Quote(dir) + " && SDL_AUDIODRIVER=dummy " + Quote(ZORVANTA_BINARY) + command.substr(std::string("zorvanta").size()) +
                       " --data-dir data --cache-dir cache --config-dir config",
                   dir);
  ASSERT_EQ(run.status, 0) << command << "\n" << run.output;
  EXPECT_TRUE(std::filesystem::exists(dir + "/house.png"));
  std::ifstream dumpFile(dir + "/house.json");
  const auto dump = nlohmann::json::parse(dumpFile, nullptr, false);
  ASSERT_TRUE(dump.is_object());
  bool base = false;
  for (auto& o : dump["objects"]) base = base || o["name"] == "Bungalow Base";
  EXPECT_TRUE(base) << "the bungalow was picked";
}

}  // namespace
