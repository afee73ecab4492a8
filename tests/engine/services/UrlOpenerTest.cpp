// The desktop's URL opener in a window: xdg-open gets the address as its one
// argument, and its failure is reported.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/UrlOpener.h"
#include "support/EngineFixture.h"

namespace {

/// A stand-in xdg-open first on PATH: it writes its arguments, one a line, and
/// ends with `status`.
class FakeXdgOpen {
 public:
  explicit FakeXdgOpen(int status) : dir_(testing_support::MakeTempDir("xdg")) {
    const std::string script = dir_ + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir_ << "/args'\nexit "
                          << status << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    if (const char* path = std::getenv("PATH")) oldPath_ = path;
    ::setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
  }
  ~FakeXdgOpen() {
    ::setenv("PATH", oldPath_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  std::string Arguments() const {
    std::ifstream in(dir_ + "/args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string dir_;
  std::string oldPath_;
};

TEST(UrlOpenerTest, TheAddressReachesXdgOpenAsOneArgumentThatNoShellReads) {
  FakeXdgOpen xdg(0);
  // Characters a shell would act on; the address itself is a plain web address.
  const std::string url = "https://example.org/a;b&c=$(touch%20x)'d`e`|f";
  engine::LogCapture log;
  EXPECT_TRUE(engine::DesktopUrlOpener(true).OpenURL(url));
  EXPECT_EQ(xdg.Arguments(), url + "\n");
  EXPECT_TRUE(log.Texts().empty());
}

TEST(UrlOpenerTest, AFailedOpeningIsReportedAsAFailure) {
  FakeXdgOpen xdg(3);  // xdg-open's "no tool to open it"
  engine::LogCapture log;
  EXPECT_FALSE(engine::DesktopUrlOpener(true).OpenURL("https://example.org/store"));
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_NE(log.Texts()[0].find("could not be opened (xdg-open ended with status 3)"), std::string::npos)
      << log.Texts()[0];
}

}  // namespace
