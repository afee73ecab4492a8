// Resource names resolve to files right inside their folder of the content root,
// the first time and every time after; a link that leads out of the folder loads nothing.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top = fs::canonical(testing_support::MakeTempDir("resources"));
    fs::create_directories(top / "content" / "Walls");
    fs::create_directories(top / "outside");
    Touch(top / "content" / "Walls" / "Plain.png");
    Touch(top / "outside" / "Secret.png");
  }
  void TearDown() override {
    Resources::SetRoot(testing_support::kAssets.string());
    fs::remove_all(top);
  }
  static void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

  fs::path top;
};

TEST_F(ResourcesTest, ALinkLeadingOutOfItsFolderLoadsNothingEachTimeItIsAsked) {
  const fs::path walls = top / "content" / "Walls";
  fs::create_symlink(top / "outside" / "Secret.png", walls / "Away.png");
  fs::create_symlink("../../outside/Secret.png", walls / "Up.png");
  fs::create_symlink("Plain.png", walls / "Twin.png");
  // The root is named through a link of its own: what comes back is the real place.
  fs::create_directory_symlink(top / "content", top / "shortcut");
  Resources::SetRoot((top / "shortcut").string());

  struct Case {
    const char* name;
    std::optional<fs::path> file;
  };
  const Case cases[] = {
      {"Plain", walls / "Plain.png"},
      {"Away", std::nullopt},
      {"Up", std::nullopt},
      {"Twin", walls / "Plain.png"},
      {"Missing", walls / "Missing.png"},  // opening it says it is missing
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
      LogCapture log;
      const auto file = Resources::Resolve("Walls", c.name, ".png");
      EXPECT_EQ(file.has_value(), c.file.has_value());
      if (file && c.file) {
        EXPECT_EQ(fs::path(*file), *c.file);
      }
      EXPECT_EQ(log.Texts().size(), c.file ? 0u : 1u);
    }
  }
}

TEST_F(ResourcesTest, ANewRootIsWhereTheSameNamesResolve) {
  fs::create_directories(top / "other" / "Walls");
  Touch(top / "other" / "Walls" / "Plain.png");
  Resources::SetRoot((top / "content").string());
  EXPECT_EQ(fs::path(Resources::Resolve("Walls/Plain", ".png").value()), top / "content" / "Walls" / "Plain.png");
  Resources::SetRoot((top / "other").string());
  EXPECT_EQ(fs::path(Resources::Resolve("Walls/Plain", ".png").value()), top / "other" / "Walls" / "Plain.png");
  // The new root's folder may be a link leading elsewhere; its files are where it leads.
  fs::remove_all(top / "other" / "Walls");
  fs::create_directory_symlink(top / "content" / "Walls", top / "other" / "Walls");
  Resources::SetRoot((top / "other").string());
  EXPECT_EQ(fs::path(Resources::Resolve("Walls/Plain", ".png").value()), top / "content" / "Walls" / "Plain.png");
}

}  // namespace
