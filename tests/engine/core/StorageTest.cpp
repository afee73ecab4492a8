/*
 * Tests that write real files and check what preferences, file access, resources and application
 * folders make of them. Most run on the engine fixture: a test stops the engine, puts a prepared
 * file in place, starts a LogCapture and then the engine, and compares the store and the log with
 * what it expects. The stop has to come first, because a closing engine writes its preferences
 * back and could replace the prepared file. The capture has to come before the start, because
 * loading is when the lines are said. Timing is counted in frames, sixty to the second, so no test
 * waits on a real clock.
 */
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <filesystem>
#include <optional>

#include "nlohmann/json.hpp"

#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

using StorageTest = testing_support::EngineTest;

TEST_F(StorageTest, PreferencesSurviveARestart) {
  EXPECT_EQ(Prefs::GetInt("tutorial"), 0);
  // Reading a missing key gives 0 but must not create it, so this check comes after the read.
  EXPECT_FALSE(Prefs::HasKey("tutorial"));
  Prefs::SetInt("tutorial", 1);
  // -12.5 is exact in binary, so the comparison after the restart can ask for equality rather than
  // nearness.
  Prefs::SetFloat("musicVolume", -12.5f);
  Prefs::SetString("name", "Tobrik");
  Frames(1);
  RestartEngine();
  EXPECT_TRUE(Prefs::HasKey("tutorial"));
  EXPECT_EQ(Prefs::GetInt("tutorial"), 1);
  EXPECT_EQ(Prefs::GetFloat("musicVolume"), -12.5f);
  EXPECT_EQ(Prefs::GetString("name"), "Tobrik");
  // A deletion has to reach the file as well; dropping the key from memory alone would bring it
  // back at the restart.
  Prefs::DeleteKey("tutorial");
  Frames(1);
  RestartEngine();
  EXPECT_FALSE(Prefs::HasKey("tutorial"));
}

TEST_F(StorageTest, CorruptPreferenceFileGivesAnEmptyStoreAndIsKept) {
  const std::string path = Prefs::FilePath();
  engine.reset();
  // In turn: an object cut short, valid JSON that is an array, bytes that are not JSON, and valid
  // JSON that is a bare string. The top level has to be an object.
  const char* damaged[] = {"{\"tutorial\": {\"int\": 1", "[1,2,3]", "\xFF\xFE\x00garbage", "\"tutorial\""};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(FileAccess::WriteAllText(path, text));
    LogCapture log;
    StartEngine();
    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_EQ(log.Count("preference file"), 1u);
    EXPECT_TRUE(FileAccess::Exists(path + ".bad"));
    engine.reset();
    // The copy moved aside goes away before the next round, so that each round proves its own was
    // made.
    fs::remove(path + ".bad");
  }
  // The loop ends with no engine; the test finishes with one running, as it began.
  StartEngine();
}

TEST_F(StorageTest, CrashSafeReplaceLeavesNoTemporaryFilesAndReplacesWhole) {
  const std::string path = AppFolders::PersistentData() + "/Slot1.json";
  ASSERT_TRUE(FileAccess::ReplaceCrashSafe(path, "a long first version of the file"));
  // The second text is shorter on purpose: writing over the old bytes in place would leave the
  // tail of the first version behind.
  ASSERT_TRUE(FileAccess::ReplaceCrashSafe(path, "short"));
  EXPECT_EQ(FileAccess::ReadAllText(path).value(), "short");
  int files = 0;
  // The iterator also lists names that begin with a dot, so a forgotten hidden temporary file
  // would raise the count above one.
  for (auto& e : fs::directory_iterator(AppFolders::PersistentData())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
  // A folder that does not exist fails and says so, leaving nothing behind.
  LogCapture log;
  EXPECT_FALSE(FileAccess::ReplaceCrashSafe(root + "/missing/x.json", "x"));
  EXPECT_EQ(log.Count("Cannot write"), 1u);
}

TEST_F(StorageTest, ReadAllTextHonoursByteOrderMarks) {
  const std::string path = root + "/bom.txt";
  struct Case {
    std::string bytes;
    std::string text;
  };
  // The two UTF-16 texts hold zero bytes, so their length of 6 is given: two bytes of mark and two
  // for each brace, low byte first after FF FE and high byte first after FE FF. All marked texts
  // come back as UTF-8 without the mark.
  const Case cases[] = {
      {"\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
      {std::string("\xFF\xFE{\0}\0", 6), "{}"},
      {std::string("\xFE\xFF\0{\0}", 6), "{}"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(FileAccess::WriteAllText(path, c.bytes));
    EXPECT_EQ(FileAccess::ReadAllText(path).value(), c.text);
  }
}

TEST_F(StorageTest, ResourceNamesThatLeaveTheirFolderLoadNothing) {
  // A name is one folder, a slash and one file name. The list breaks that with parent steps, a
  // deeper path, an empty or missing part, an absolute path and backslashes.
  const char* bad[] = {"Walls/../../etc/passwd", "Walls/a/b", "Walls/..", "Walls/", "/etc/passwd",
                       "Walls\\..\\x", "NoFolder", "../Walls/x"};
  for (const char* path : bad) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate(path), nullptr);
    // Exactly one line for each refusal: neither silent nor repeated by several layers.
    EXPECT_EQ(log.Texts().size(), 1u);
  }
  // A proper name still resolves, so the refusals above do not come from a loader that refuses
  // everything.
  EXPECT_TRUE(Resources::Resolve("Walls", "Bungalow_Plain", ".png").has_value());
}

TEST_F(StorageTest, AFolderListsItsFilesAndAStrayFolderNameListsNothing) {
  const auto walls = Resources::FilesIn("Walls");
  // The set holds file names with their extension; the bare resource name is not in it.
  EXPECT_TRUE(walls.contains("Barn_Plain_Zorvanta_20221003.png"));
  EXPECT_FALSE(walls.contains("Barn_Plain_Zorvanta_20221003"));
  for (const char* bad : {"..", "Walls/..", "/etc", ""}) {
    SCOPED_TRACE(bad);
    LogCapture log;
    EXPECT_TRUE(Resources::FilesIn(bad).empty());
    EXPECT_EQ(log.Texts().size(), 1u);
  }
  EXPECT_TRUE(Resources::FilesIn("NoSuchFolder").empty());
}

TEST_F(StorageTest, TemplatesFromJsonBuildTheSubtreeAndSkipUnknownParts) {
  const auto doc = nlohmann::json::parse(R"({
    "name": "Base", "tag": "Base", "position": [1, 2, -3], "scale": [2, 2, 1],
    "components": [{"$type": "NoSuchThing"}],
    "children": [{"name": "WallAnchor", "tag": "WallBase", "position": [0, 0.5]}]
  })");
  LogCapture log;
  auto tmpl = Resources::TemplateFromJson(doc, "test");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(log.Count("NoSuchThing"), 1u);
  GameObject* copy = GameObject::Instantiate(*tmpl);
  EXPECT_EQ(copy->tag, "Base");
  // The position is given with three numbers here and with two for the child, whose z then counts
  // as 0.
  EXPECT_EQ(copy->localPosition, Vector3(1, 2, -3));
  ASSERT_EQ(copy->ChildCount(), 1u);
  EXPECT_EQ(copy->Child(0)->tag, "WallBase");
  // The child's world place goes through its parent: x is 1 + 0 * 2 = 1, y is 2 + 0.5 * 2 = 3 and
  // z is -3 + 0 = -3.
  EXPECT_EQ(copy->Child(0)->Position(), Vector3(1, 3, -3));
}

TEST_F(StorageTest, ATemplateObjectWhoseNameIsNotTextIsLeftOut) {
  const auto doc = nlohmann::json::parse(R"({
    "name": "Base",
    "children": [{"name": 5, "children": [{"name": "Deep"}]}, {"name": "WallAnchor"}, {"name": ["x"]}]
  })");
  LogCapture log;
  auto tmpl = Resources::TemplateFromJson(doc, "test");
  ASSERT_TRUE(tmpl);
  // Of three children one remains. The one named 5 takes its own child Deep with it, although Deep
  // has a proper name.
  ASSERT_EQ(tmpl->ChildCount(), 1u);
  EXPECT_EQ(tmpl->Child(0)->name, "WallAnchor");
  // One line for each bad name, the number and the array; the subtree dropped with the first adds
  // none.
  EXPECT_EQ(log.Count("\"name\" is not a text"), 2u);
  EXPECT_EQ(log.Texts().size(), 2u);
  // When the root itself has a bad name there is nothing left to build, so the result is null
  // rather than an empty object.
  EXPECT_EQ(Resources::TemplateFromJson(nlohmann::json::parse(R"({"name": {"a": 1}})"), "test"), nullptr);
}

TEST_F(StorageTest, AnOutOfRangePreferenceIsDroppedAndTheRestKept) {
  const std::string path = Prefs::FilePath();
  engine.reset();
  // 1e39 is beyond the largest float, about 3.4e38, and 10000000000 is beyond a 32-bit int. The
  // key "tiny" holds the lowest finite float, which is still in range and has to survive
  // unchanged.
  ASSERT_TRUE(FileAccess::WriteAllText(path, R"({"tutorial": {"int": 1}, "musicVolume": {"float": 1e39},
    "SFXVolume": {"float": -6.5}, "huge": {"int": 10000000000}, "tiny": {"float": -3.4028234663852886e38}})"));
  LogCapture log;
  StartEngine();
  EXPECT_EQ(log.Count("out of range"), 2u);
  EXPECT_EQ(log.Count("musicVolume"), 1u);
  EXPECT_EQ(log.Count("huge"), 1u);
  EXPECT_FALSE(Prefs::HasKey("musicVolume"));
  EXPECT_FALSE(Prefs::HasKey("huge"));
  EXPECT_EQ(Prefs::GetInt("tutorial"), 1);
  EXPECT_EQ(Prefs::GetFloat("SFXVolume"), -6.5f);
  EXPECT_EQ(Prefs::GetFloat("tiny"), -3.4028234663852886e38f);
  // Written back and read again, nothing else is lost.
  Prefs::SetInt("rated", 2);
  RestartEngine();
  // Five keys were in the file, two were dropped and "rated" was added: 5 - 2 + 1 = 4.
  EXPECT_EQ(Prefs::All().size(), 4u);
  EXPECT_EQ(Prefs::GetFloat("SFXVolume"), -6.5f);
  // Single bad values do not make the whole file damaged, so it is not moved aside.
  EXPECT_FALSE(FileAccess::Exists(path + ".bad"));
}

TEST_F(StorageTest, EachBadPreferenceIsDroppedWithOneLineAndTheRestAreKept) {
  const std::string path = Prefs::FilePath();
  engine.reset();
  // The kinds are told while no engine runs and have to hold through every start below; the case
  // of another kind depends on it.
  Prefs::Expect("sound", Prefs::Kind::Int);
  Prefs::Expect("volume", Prefs::Kind::Float);
  struct Case {
    const char* label;
    std::string text;
    const char* said;  // what the one log line names
    bool fileKept;     // the file is moved aside for a look
  };
  // Each case continues this opening, so a good entry stands before the bad one; most cases put
  // "level" after it, to show that reading goes on past the fault.
  const std::string good = R"({"tutorial": {"int": 1}, )";
  const Case cases[] = {
      {"a bool", good + R"("sound": {"int": true}, "level": {"float": 0.5}})", "\"sound\"", false},
      {"null", good + R"("sound": null, "level": {"float": 0.5}})", "\"sound\"", false},
      {"a bare value", good + R"("sound": 1, "level": {"float": 0.5}})", "\"sound\"", false},
      {"a value of two kinds", good + R"("sound": {"int": 1, "string": "x"}, "level": {"float": 0.5}})", "\"sound\"", false},
      {"text that is not UTF-8", good + "\"sound\": {\"string\": \"\xC3\x28\"}, \"level\": {\"float\": 0.5}}", "\"sound\"", false},
      {"a name that is not UTF-8", good + "\"\xFF\": {\"int\": 2}, \"level\": {\"float\": 0.5}}", "name that is not text", false},
      {"a known key of another kind", good + R"("sound": {"string": "yes"}, "level": {"float": 0.5}})", "\"sound\"", false},
      {"nested too deeply", good + R"("sound": [[[[[[[[[[1]]]]]]]]]], "level": {"float": 0.5}})", "\"sound\"", false},
      {"text after the end", good + R"("level": {"float": 0.5}} and then some)", "more text", false},
      {"damaged part-way", good + R"("level": {"float": 0.5}, "sound": {"int)", "damaged after", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(FileAccess::WriteAllText(path, c.text));
    LogCapture log;
    StartEngine();
    // One line in total, not merely one that matches, so a fault may not be reported twice.
    EXPECT_EQ(log.Texts().size(), 1u);
    EXPECT_TRUE(log.Contains(c.said));
    EXPECT_EQ(Prefs::GetInt("tutorial"), 1);
    EXPECT_EQ(Prefs::GetFloat("level"), 0.5f);
    EXPECT_FALSE(Prefs::HasKey("sound"));
    EXPECT_EQ(FileAccess::Exists(path + ".bad"), c.fileKept);
    engine.reset();
    // What was kept is in the preference file again when the game ends.
    EXPECT_NE(FileAccess::ReadAllText(path).value_or("").find("\"level\""), std::string::npos);
    // Removing a file that is not there is no error, so this also serves the cases that keep no
    // copy.
    fs::remove(path + ".bad");
  }
  // A whole number is a number: kept for a key that holds one.
  ASSERT_TRUE(FileAccess::WriteAllText(path, R"({"volume": {"int": -6}})"));
  StartEngine();
  EXPECT_EQ(Prefs::GetFloat("volume"), -6.f);
  // Said of the open store too: a key told its kind after the file was read.
  Prefs::SetString("late", "yes");
  LogCapture log;
  // The kind is checked against the open store at once: the text under "late" is dropped here,
  // with no restart in between.
  Prefs::Expect("late", Prefs::Kind::Int);
  EXPECT_FALSE(Prefs::HasKey("late"));
  EXPECT_EQ(log.Count("\"late\""), 1u);
}

TEST_F(StorageTest, AnEmptyHugeOrFolderPreferenceFileIsSaidOnce) {
  const std::string path = Prefs::FilePath();
  engine.reset();
  {
    SCOPED_TRACE("empty");
    ASSERT_TRUE(FileAccess::WriteAllText(path, ""));
    LogCapture log;
    StartEngine();
    EXPECT_EQ(log.Texts().size(), 1u);
    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_FALSE(FileAccess::Exists(path + ".bad"));  // nothing in it to look at
    engine.reset();
  }
  {
    SCOPED_TRACE("larger than a store can be");
    // The closing engine may have left a preference file, so the path is cleared before a new one
    // is made.
    fs::remove(path);
    { std::ofstream(path) << R"({"tutorial": {"int": 1}})"; }
    // The file still begins with a valid object, but growing it fills the rest with zero bytes.
    // The size alone has to turn it away.
    fs::resize_file(path, (std::uintmax_t{1} << 30));  // a gigabyte, sparse
    LogCapture log;
    StartEngine();
    EXPECT_EQ(log.Texts().size(), 1u);
    EXPECT_TRUE(log.Contains("too large"));
    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_TRUE(FileAccess::Exists(path + ".bad"));
    engine.reset();
    fs::remove(path + ".bad");
  }
  {
    SCOPED_TRACE("a folder");
    fs::remove(path);
    fs::create_directories(path);
    LogCapture log;
    StartEngine();
    // Each round is a changed value, a second and a half of frames and a direct save, so both ways
    // of writing meet the folder five times.
    for (int i = 0; i < 5; ++i) {
      Prefs::SetInt("mute", i);
      Frames(90);
      Prefs::Save();
    }
    world().RegisterScene("Empty", [] {});
    world().LoadSceneNow("Empty");
    // Still the one line from the start, after all those attempts and a scene change.
    EXPECT_EQ(log.Texts().size(), 1u);
    EXPECT_TRUE(log.Contains("folder"));
    EXPECT_EQ(Prefs::GetInt("mute"), 4);  // kept for the run
    EXPECT_TRUE(fs::is_directory(path));
  }
}

// Reads the preference file after every frame; each new content is one write.
struct WriteWatch {
  // Starts empty, the same as what Look reads for a missing file, so a file that does not exist
  // yet is not counted as a write.
  std::string last;
  int writes = 0;
  void Look() {
    const auto now = FileAccess::ReadAllText(Prefs::FilePath()).value_or("");
    // Only a change of content counts; a rewrite of the same text goes unseen. That suffices where
    // the value differs in each frame.
    if (now != last) ++writes;
    last = now;
  }
};

TEST_F(StorageTest, PreferencesAreWrittenAtMostOnceASecondWhileTheyChange) {
  WriteWatch watch;
  for (int frame = 0; frame < 180; ++frame) {  // three seconds of a dragged slider
    Prefs::SetFloat("musicVolume", -0.1f * static_cast<float>(frame));
    Frames(1);
    watch.Look();
  }
  // A write at once and then one a second gives three in 180 frames; the fourth leaves room for
  // one that falls on the last edge.
  EXPECT_GE(watch.writes, 3);
  EXPECT_LE(watch.writes, 4);
  // The first change after a quiet second is written in its own frame.
  Frames(90);
  Prefs::SetInt("mute", 1);
  Frames(1);
  EXPECT_NE(FileAccess::ReadAllText(Prefs::FilePath())->find("mute"), std::string::npos);
  // A scene change writes what was held back.
  Prefs::SetInt("mute", 0);
  world().RegisterScene("Empty", [] {});
  world().LoadSceneNow("Empty");
  // The value 1 was written a frame earlier, so the 0 is still being held back. No frame runs
  // after it; only the scene change can have put it in the file.
  EXPECT_EQ(nlohmann::json::parse(*FileAccess::ReadAllText(Prefs::FilePath()))["mute"]["int"], 0);
}

TEST_F(StorageTest, APreferenceGivenTheValueItHoldsIsNotWrittenAgain) {
  // Each write replaces the file (a new one renamed over it), so its identity tells a write.
  const auto identity = [] {
    struct stat info {};
    // The new file exists beside the old one until the rename, so the two cannot share an inode
    // number. That holds across one write only, since a freed number may be used again. A missing
    // file gives 0.
    return ::stat(Prefs::FilePath().c_str(), &info) == 0 ? info.st_ino : 0;
  };
  struct Case {
    const char* what;
    // One writes a first value, one gives the same value again, and one changes it.
    std::function<void()> set, same, other;
  };
  const Case cases[] = {
      {"int", [] { Prefs::SetInt("mute", 1); }, [] { Prefs::SetInt("mute", 1); }, [] { Prefs::SetInt("mute", 0); }},
      {"float", [] { Prefs::SetFloat("musicVolume", -4.5f); }, [] { Prefs::SetFloat("musicVolume", -4.5f); },
       [] { Prefs::SetFloat("musicVolume", -5.f); }},
      {"text", [] { Prefs::SetString("name", "Ada"); }, [] { Prefs::SetString("name", "Ada"); },
       [] { Prefs::SetString("name", "Bo"); }},
      // The same number as another kind is a change: the file says which kind it is.
      {"kind", [] { Prefs::SetInt("level", 2); }, [] { Prefs::SetInt("level", 2); }, [] { Prefs::SetFloat("level", 2.f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    ASSERT_TRUE(Prefs::Save());
    const auto written = identity();
    ASSERT_NE(written, 0u);
    c.same();
    // Saving with nothing to write still counts as success.
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(identity(), written) << "written again for nothing";
    c.other();
    ASSERT_TRUE(Prefs::Save());
    EXPECT_NE(identity(), written) << "a change is written";
  }
}

TEST_F(StorageTest, AFailingPreferenceWriteIsSaidOnceAndTriedAgainLater) {
  const std::string config = AppFolders::Config();
  auto holds = [](const char* key) {
    const auto text = FileAccess::ReadAllText(Prefs::FilePath());
    // A missing file counts as not holding the key, so this can be asked while the folder is gone.
    return text && text->find(key) != std::string::npos;
  };
  // The folder is gone (as good as a full disk): one line for a whole drag.
  fs::remove_all(config);
  LogCapture log;
  // Ten seconds in which the value changes in every frame, so there is always something waiting to
  // be written.
  for (int frame = 0; frame < 600; ++frame) {
    Prefs::SetFloat("musicVolume", -0.01f * static_cast<float>(frame));
    Frames(1);
  }
  Frames(120);
  EXPECT_EQ(log.Count("Cannot write"), 1u);
  EXPECT_EQ(log.Texts().size(), 1u);
  // Back again, with nothing changed: the write is tried after a growing pause, not every frame.
  fs::create_directories(config);
  Frames(60);
  // A second after the folder is back the file is still missing, because the pause has grown past
  // that by now.
  EXPECT_FALSE(holds("musicVolume"));
  // One minute of frames, enough for the longest pause reached here to run out.
  Frames(60 * 60);
  EXPECT_TRUE(holds("musicVolume"));
  EXPECT_EQ(log.Count("written again"), 1u);
  // Failing once more, then back: the next change is written.
  fs::remove_all(config);
  Prefs::SetInt("mute", 1);
  Frames(61);
  fs::create_directories(config);
  // A new change does not wait for the grown pause: it is in the file 61 frames later, just over a
  // second.
  Prefs::SetInt("tutorial", 1);
  Frames(61);
  EXPECT_TRUE(holds("tutorial"));
  // The successful write in between ended the first failure, so the second one is said anew.
  EXPECT_EQ(log.Count("Cannot write"), 2u);
}

TEST_F(StorageTest, TemporaryFilesLeftByAnInterruptedSaveAreRemovedAtStart) {
  const std::string data = AppFolders::PersistentData(), config = AppFolders::Config();
  // The form that is removed: a dot, the file's name ending in .json, another dot and six letters
  // or digits.
  const std::vector<std::string> stale = {data + "/.Slot1.json.Ab3dE9", data + "/.Slot 2.json.000000",
                                          config + "/.prefs.json.x1Y2z3"};
  // Each of these misses that form by one thing, such as no leading dot, five characters at the
  // end, an underscore among the six or no name before .json. A looser match would delete a
  // player's files.
  const std::vector<std::string> kept = {data + "/Slot1.json",         data + "/.hidden",
                                         data + "/Slot1.json.Ab3dE9",  data + "/.Slot1.json.Ab3dE",
                                         data + "/.Slot1.json.Ab3d_9", data + "/..json.Ab3dE9",
                                         config + "/prefs.json.bad"};
  engine.reset();
  for (const auto& path : stale) ASSERT_TRUE(FileAccess::WriteAllText(path, "{\"half"));
  for (const auto& path : kept) ASSERT_TRUE(FileAccess::WriteAllText(path, "{}"));
  LogCapture log;
  StartEngine();
  for (const auto& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_EQ(log.Count("unfinished temporary"), 2u);  // one line per folder
}

TEST_F(StorageTest, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  const std::string path = AppFolders::PersistentData() + "/Slot1.json";
  ASSERT_TRUE(FileAccess::ReplaceCrashSafe(path, "old"));
  // The limit cannot be raised again once its hard value is lowered, so it is set in a child
  // process and the test run keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // 100000 bytes against a limit of 4096, so the write breaks off part-way. The child reports
    // through its exit code, and leaves by _exit so that it does not run the cleanup of the test
    // state it shares by copy.
    const bool written = FileAccess::ReplaceCrashSafe(path, std::string(100000, 'x'), nullptr);
    ::_exit(!written && FileAccess::ReadAllText(path) == "old" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Going over the limit raises SIGXFSZ, which ends a process by default. The write has to come
  // back as a failure instead, and the child must exit by itself.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileAccess::ReadAllText(path), "old");
  // Only Slot1.json is left: the half-written temporary file was removed too.
  EXPECT_EQ(std::distance(fs::directory_iterator(AppFolders::PersistentData()), fs::directory_iterator()), 1);
}

// Sets or clears environment variables for one test.
class EnvironmentFor {
 public:
  // A null value clears the variable. Give each name once: entries are put back in the order they
  // were saved, so a second entry for a name would restore the first override last.
  EnvironmentFor(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (auto [name, value] : values) {
      const char* old = std::getenv(name);
      // The old value is copied before the change, because setenv may invalidate the pointer that
      // getenv returned. No value means the variable was not set.
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
  }
  ~EnvironmentFor() {
    // A variable that was not set before is cleared again, which differs from setting it to an
    // empty text.
    for (auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(AppFoldersTest, WithoutHomeTheAccountsHomeIsUsedNeverASharedFolder) {
  const passwd* account = ::getpwuid(::getuid());
  ASSERT_TRUE(account && account->pw_dir);
  // Copied at once: getpwuid returns static storage that a later call may overwrite.
  const std::string home = account->pw_dir;
  EnvironmentFor env{{"HOME", nullptr},
                     {"XDG_DATA_HOME", "relative/data"},
                     {"XDG_CACHE_HOME", "/somewhere/cache"},
                     {"XDG_CONFIG_HOME", nullptr}};
  std::string problem;
  const std::string app = "/" + AppInfo::Current().id;
  const auto found = AppFolders::Locate({}, problem);
  ASSERT_TRUE(found) << problem;
  EXPECT_EQ(found->dataDir, home + "/.local/share" + app);  // a relative XDG path is ignored
  EXPECT_EQ(found->cacheDir, "/somewhere/cache" + app);
  EXPECT_EQ(found->configDir, home + "/.config" + app);
  // Folders given on the command line need no home at all.
  const auto given = AppFolders::Locate({"/d", "/c", "/k"}, problem);
  ASSERT_TRUE(given);
  EXPECT_EQ(given->configDir, "/k");
}
