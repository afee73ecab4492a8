#include <filesystem>

#include "nlohmann/json.hpp"

#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

using StorageTest = testing_support::EngineTest;

TEST_F(StorageTest, PreferencesSurviveARestart) {
  EXPECT_EQ(Prefs::GetInt("tutorial"), 0);
  EXPECT_FALSE(Prefs::HasKey("tutorial"));
  Prefs::SetInt("tutorial", 1);
  Prefs::SetFloat("musicVolume", -12.5f);
  Prefs::SetString("name", "Tobrik");
  Frames(1);
  RestartEngine();
  EXPECT_TRUE(Prefs::HasKey("tutorial"));
  EXPECT_EQ(Prefs::GetInt("tutorial"), 1);
  EXPECT_EQ(Prefs::GetFloat("musicVolume"), -12.5f);
  EXPECT_EQ(Prefs::GetString("name"), "Tobrik");
  Prefs::DeleteKey("tutorial");
  Frames(1);
  RestartEngine();
  EXPECT_FALSE(Prefs::HasKey("tutorial"));
}

TEST_F(StorageTest, CorruptPreferenceFileGivesAnEmptyStoreAndIsKept) {
  const std::string path = Prefs::FilePath();
  engine.reset();
  const char* damaged[] = {"{\"tutorial\": {\"int\": 1", "[1,2,3]", "{\"a\": {\"int\": \"x\"}}",
                           "\xFF\xFE\x00garbage"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(FileAccess::WriteAllText(path, text));
    LogCapture log;
    StartEngine();
    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_EQ(log.Count("preference file"), 1u);
    EXPECT_TRUE(FileAccess::Exists(path + ".bad"));
    engine.reset();
    fs::remove(path + ".bad");
  }
  StartEngine();
}

TEST_F(StorageTest, CrashSafeReplaceLeavesNoTemporaryFilesAndReplacesWhole) {
  const std::string path = AppFolders::PersistentData() + "/Slot1.json";
  ASSERT_TRUE(FileAccess::ReplaceCrashSafe(path, "a long first version of the file"));
  ASSERT_TRUE(FileAccess::ReplaceCrashSafe(path, "short"));
  EXPECT_EQ(FileAccess::ReadAllText(path).value(), "short");
  int files = 0;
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
  const char* bad[] = {"Walls/../../etc/passwd", "Walls/a/b", "Walls/..", "Walls/", "/etc/passwd",
                       "Walls\\..\\x", "NoFolder", "../Walls/x"};
  for (const char* path : bad) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate(path), nullptr);
    EXPECT_EQ(log.Texts().size(), 1u);
  }
  EXPECT_TRUE(Resources::Resolve("Walls", "Bungalow_Plain", ".png").has_value());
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
  EXPECT_EQ(copy->localPosition, Vector3(1, 2, -3));
  ASSERT_EQ(copy->ChildCount(), 1u);
  EXPECT_EQ(copy->Child(0)->tag, "WallBase");
  EXPECT_EQ(copy->Child(0)->Position(), Vector3(1, 3, -3));
}
