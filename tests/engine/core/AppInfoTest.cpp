/*
 * Starts an engine with an app id of its own and checks that the id becomes the last part of the
 * data, cache and config folders below the XDG variables.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "support/EngineFixture.h"

namespace {

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  // Empty when the variable was not set before; the destructor then removes it instead of leaving
  // an empty value.
  std::optional<std::string> old_;
};

TEST(AppInfoTest, TheFoldersCarryTheNameTheProgramGave) {
  const std::string root = testing_support::MakeTempDir("appinfo");
  ScopedEnv data("XDG_DATA_HOME", root + "/share"), cache("XDG_CACHE_HOME", root + "/cache"),
      config("XDG_CONFIG_HOME", root + "/config");
  engine::EngineOptions options;
  options.app = {"toy", "Toy", "2.0"};
  options.echoLog = false;
  {
    // The inner block ends the engine before its folders are deleted and the environment is put
    // back.
    engine::Engine engine(options);
    EXPECT_EQ(engine::AppInfo::Current().id, "toy");
    EXPECT_EQ(engine::AppFolders::PersistentData(), root + "/share/toy");
    EXPECT_EQ(engine::AppFolders::TemporaryCache(), root + "/cache/toy");
    EXPECT_EQ(engine::AppFolders::Config(), root + "/config/toy");
  }
  std::filesystem::remove_all(root);
}

}  // namespace
