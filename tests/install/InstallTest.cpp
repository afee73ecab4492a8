// The installed game: installed into a fresh prefix, started from "/" with no
// way back to the source or build folders, and without its content; installed
// into a home as the README says, and uninstalled; and the Debian package, built
// as Debian builds its own and checked with Debian's tools.
#include <filesystem>
#include <set>

#include "engine/core/Core.h"
#include "engine/render/Image.h"
#include "scenario/ScenarioRunner.h"

namespace fs = std::filesystem;
using scenario::Quote;
using scenario::Shell;

namespace {

constexpr const char* kAppId = "com.zorvanta.Zorvanta";
/// Where the content goes below a prefix (the default data folder's "games").
constexpr const char* kContent = "share/games/zorvanta";

/// Installs the build into a new prefix; the prefix, or empty (with the output) on failure.
std::string Install(std::string& output) {
  // The prefix is a subfolder, which leaves the folder above it free for scripts, pictures and the
  // game's data.
  const std::string prefix = scenario::FreshDir("install") + "/prefix";
  auto run = Shell("cmake --install " + Quote(ZORVANTA_BUILD_DIR) + " --prefix " + Quote(prefix), "/");
  // Handed over before the status is looked at, so the caller can print it when the result is
  // empty.
  output = run.output;
  return run.status == 0 ? prefix : "";
}

/// Runs the installed program from "/", headless, with its folders under `dir`.
scenario::Run PlayInstalled(const std::string& prefix, const std::string& dir, const std::string& script) {
  // The stream is a temporary, so the script is flushed and closed before the program starts.
  std::ofstream(dir + "/play.script") << script;
  // Unsetting ZORVANTA_ASSETS makes the program find its content from its own place, even if the
  // variable is set where the tests run. The dummy audio driver needs no sound device.
  return Shell("cd / && env -u ZORVANTA_ASSETS SDL_AUDIODRIVER=dummy " + Quote(prefix + "/bin/zorvanta") +
                   " --headless --screen 1280x720 --script " + Quote(dir + "/play.script") + " --data-dir " +
                   Quote(dir + "/data") + " --cache-dir " + Quote(dir + "/cache") + " --config-dir " +
                   Quote(dir + "/config"),
               dir);
}

TEST(Installed, TheGameRunsFromItsPrefixAndSaysSoWhenItsContentIsGone) {
  std::string output;
  const std::string prefix = Install(output);
  ASSERT_FALSE(prefix.empty()) << output;
  for (const std::string& file : std::vector<std::string>{
           "bin/zorvanta", std::string(kContent) + "/Catalogues/Base.json", std::string(kContent) + "/UI/AppIcon.png",
           "share/man/man6/zorvanta.6.gz", "share/doc/zorvanta/copyright", "share/doc/zorvanta/changelog.gz",
           std::string("share/applications/") + kAppId + ".desktop",
           std::string("share/metainfo/") + kAppId + ".metainfo.xml",
           std::string("share/icons/hicolor/scalable/apps/") + kAppId + ".svg"})
    EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
  // Installed into this prefix, not the one the build was set up with, the
  // program still loses the compiler's notes (lintian asks for that).
  auto sections = Shell("readelf -S " + Quote(prefix + "/bin/zorvanta"), "/");
  EXPECT_EQ(sections.status, 0) << sections.output;
  EXPECT_EQ(sections.output.find(".comment"), std::string::npos);
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string side = std::to_string(size);
    auto icon =
        engine::Image::LoadPng(prefix + "/share/icons/hicolor/" + side + "x" + side + "/apps/" + kAppId + ".png");
    ASSERT_TRUE(icon) << size;
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->height, size);
  }

  const std::string dir = fs::path(prefix).parent_path().string();
  auto run = PlayInstalled(prefix, dir, "frames 30\nscreenshot " + dir + "/menu.png\ndump " + dir + "/menu.json\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json dump = run.Dump("menu.json");
  ASSERT_TRUE(dump.is_object()) << run.output;
  EXPECT_EQ(dump["scene"], "MainMenu");
  for (auto& line : dump["log"]) EXPECT_NE(line["level"], "error") << line["text"];
  bool logo = false;
  for (auto& o : dump["objects"]) logo = logo || (o["name"] == "Logo" && o["activeInHierarchy"] == true);
  EXPECT_TRUE(logo) << "the menu has no logo";
  auto shot = engine::Image::LoadPng(dir + "/menu.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 1280);
  EXPECT_EQ(shot->height, 720);
  std::set<uint32_t> colours;
  for (int y = 0; y < shot->height; y += 4)
    for (int x = 0; x < shot->width; x += 4) {
      const uint8_t* p = shot->At(x, y);
      colours.insert(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
    }
  EXPECT_GT(colours.size(), 200u) << "the menu is drawn without its pictures";

  fs::rename(prefix + "/" + kContent, prefix + "/share/zorvanta-away");
  auto bare = PlayInstalled(prefix, dir, "frames 1\n");
  EXPECT_EQ(bare.status, 1);
  EXPECT_NE(bare.output.find("looked in " + prefix + "/" + kContent + ": there is no such folder"), std::string::npos)
      << bare.output;
  EXPECT_NE(bare.output.find("looked in " + prefix + "/bin/assets: there is no such folder"), std::string::npos)
      << bare.output;
  EXPECT_NE(bare.output.find("--assets DIR or the environment variable ZORVANTA_ASSETS"), std::string::npos);

  // Pointed at its content, it plays again.
  auto pointed =
      Shell("cd / && ZORVANTA_ASSETS=" + Quote(prefix + "/share/zorvanta-away") + " " +
                Quote(prefix + "/bin/zorvanta") + " --headless --frames 2 --data-dir " + Quote(dir + "/data") +
                " --cache-dir " + Quote(dir + "/cache") + " --config-dir " + Quote(dir + "/config"),
            dir);
  EXPECT_EQ(pointed.status, 0) << pointed.output;
}

TEST(Installed, TheMenuEntryAndTheSoftwareCentreEntryValidate) {
  std::string output;
  const std::string prefix = Install(output);
  ASSERT_FALSE(prefix.empty()) << output;
  auto desktop = Shell("desktop-file-validate " + Quote(prefix + "/share/applications/" + kAppId + ".desktop"), "/");
  EXPECT_EQ(desktop.status, 0) << desktop.output;
  // The validator can print warnings or hints and still end with status 0, so its output must be
  // empty as well.
  EXPECT_EQ(desktop.output, "");
  // With --no-net the addresses in the file are not fetched, so the result does not depend on a
  // connection.
  auto metainfo =
      Shell("appstreamcli validate --no-net " + Quote(prefix + "/share/metainfo/" + kAppId + ".metainfo.xml"), "/");
  EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

TEST(Installed, IntoAHomeTheContentNeverMeetsTheSavedHousesAndUninstallingLeavesThem) {
  // The README's way: a prefix in the player's home, the game run with no
  // folder given, so the saved houses go where the desktop keeps a game's data.
  const std::string home = scenario::FreshDir("home") + "/home";
  const std::string prefix = home + "/.local";
  const std::string build = Quote(ZORVANTA_BUILD_DIR);
  auto install = Shell("cmake --install " + build + " --prefix " + Quote(prefix), "/");
  ASSERT_EQ(install.status, 0) << install.output;
  const std::string saves = home + "/.local/share/zorvanta";
  const std::string content = prefix + "/" + kContent;
  ASSERT_TRUE(fs::exists(content + "/Catalogues/Base.json"));
  const auto inside = [](const std::string& a, const std::string& b) {
    const std::string x = fs::weakly_canonical(a).string() + "/", y = fs::weakly_canonical(b).string() + "/";
    return x.starts_with(y) || y.starts_with(x);
  };
  EXPECT_FALSE(inside(content, saves)) << content << " and " << saves;

  std::ofstream(home + "/play.script") << "frames 5\n";
  const std::string game =
      "cd / && env -u ZORVANTA_ASSETS -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME=" + Quote(home) +
      " SDL_AUDIODRIVER=dummy " + Quote(prefix + "/bin/zorvanta") + " --headless --pref tutorial=1 --script " +
      Quote(home + "/play.script");
  auto run = Shell(game, home);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_TRUE(fs::is_directory(saves)) << run.output;
  EXPECT_TRUE(fs::exists(home + "/.config/zorvanta")) << "the preferences were written";
  for (auto& entry : fs::recursive_directory_iterator(saves))
    EXPECT_FALSE(entry.path().string().ends_with(".png") && entry.path().string().find("/UI/") != std::string::npos)
        << "content in the saves: " << entry.path();

  // A child's house, then the game taken away as the README says.
  std::ofstream(saves + "/Slot1.json") << "{\"_name\": \"Slot1\"}";
  auto uninstall = Shell("cmake --build " + build + " --target uninstall", "/");
  ASSERT_EQ(uninstall.status, 0) << uninstall.output;
  for (const std::string& gone :
       std::vector<std::string>{"bin/zorvanta", kContent, "share/doc/zorvanta", "share/man/man6/zorvanta.6.gz",
                                std::string("share/applications/") + kAppId + ".desktop",
                                std::string("share/metainfo/") + kAppId + ".metainfo.xml",
                                std::string("share/icons/hicolor/48x48/apps/") + kAppId + ".png"})
    EXPECT_FALSE(fs::exists(prefix + "/" + gone)) << gone;
  EXPECT_TRUE(fs::exists(saves + "/Slot1.json")) << "the saved house is kept";
  EXPECT_TRUE(fs::is_directory(prefix + "/share")) << "the prefix's own folders stay";
}

/// Debian's tool's lines of the given kinds ("E", "W"), one a line.
std::string LintianLines(const std::string& output, const std::set<std::string>& kinds) {
  std::string found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 2 && line[1] == ':' && kinds.contains(line.substr(0, 1))) found += line + "\n";
  return found;
}

TEST(Package, BuiltWithDebiansFlagsItPassesLintianAndTheHardeningCheck) {
#ifdef ZORVANTA_PACKAGE_CHECKED_ELSEWHERE
  GTEST_SKIP() << "the package is built with Debian's flags, not this build's: the plain build's tests check it";
#endif
  // Its build folder is kept beside the test's own build, so a second run only
  // builds what changed; the packages' unpacked files are made afresh.
  const std::string dir = std::string(ZORVANTA_BUILD_DIR) + "/package-check";
  fs::remove_all(dir + "/root");
  fs::create_directories(dir);
  auto made = Shell(Quote(std::string(ZORVANTA_TEST_DIR) + "/../scripts/package") + " " + Quote(dir + "/build"), dir);
  ASSERT_EQ(made.status, 0) << made.output;
  // The last two lines: the content's package, then the program's.
  std::string program, data;
  std::istringstream lines(made.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with(".deb") && line.find("/zorvanta-data_") != std::string::npos) data = line;
    if (line.ends_with(".deb") && line.find("/zorvanta_") != std::string::npos) program = line;
  }
  ASSERT_TRUE(fs::exists(program) && fs::exists(data)) << made.output;

  for (const std::string& deb : {program, data}) {
    SCOPED_TRACE(deb);
    // No error and no warning, pedantic tags included; the informational ones are shown.
    auto lint = Shell("lintian --pedantic --info -L '>=pedantic' " + Quote(deb), dir);
    EXPECT_EQ(LintianLines(lint.output, {"E", "W", "X"}), "") << lint.output;
    std::printf("lintian's notes on %s:\n%s", deb.c_str(), LintianLines(lint.output, {"I", "P"}).c_str());
    auto unpack = Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(dir + "/root"), dir);
    ASSERT_EQ(unpack.status, 0) << unpack.output;
  }
  const std::string root = dir + "/root";
  ASSERT_TRUE(fs::exists(root + "/usr/games/zorvanta")) << "a game's program is in /usr/games";
  EXPECT_TRUE(fs::exists(root + "/usr/share/games/zorvanta/Catalogues/Base.json"));
  EXPECT_TRUE(fs::exists(root + "/usr/share/applications/" + kAppId + ".desktop")) << "under the data root";
  EXPECT_TRUE(fs::exists(root + "/usr/share/metainfo/" + kAppId + ".metainfo.xml"));
  EXPECT_TRUE(fs::exists(root + "/usr/share/man/man6/zorvanta.6.gz"));
  // Every protection Debian builds with, but for control-flow protection (not among its defaults).
  auto hardened = Shell("hardening-check --nocfprotection " + Quote(root + "/usr/games/zorvanta"), dir);
  EXPECT_EQ(hardened.status, 0) << hardened.output;

  // The typeface is Debian's own: a link to fonts-comfortaa, which the content depends on.
  const fs::path font = root + "/usr/share/games/zorvanta/Fonts/Comfortaa-Bold.ttf";
  ASSERT_TRUE(fs::is_symlink(font));
  EXPECT_TRUE(fs::exists((fs::path("/usr/share/games/zorvanta/Fonts") / fs::read_symlink(font)).lexically_normal()))
      << fs::read_symlink(font);
  auto fields = Shell("dpkg-deb -f " + Quote(program) + " Depends Recommends Section", dir);
  EXPECT_NE(fields.output.find("zorvanta-data (= " ZORVANTA_VERSION ")"), std::string::npos) << fields.output;
  EXPECT_NE(fields.output.find("libsdl2-2.0-0"), std::string::npos) << fields.output;
  // Opened with the sound device rather than linked, so named by hand.
  EXPECT_NE(fields.output.find("libsdl2-mixer-2.0-0"), std::string::npos) << fields.output;
  EXPECT_NE(fields.output.find("Recommends: xdg-utils"), std::string::npos) << fields.output;
  EXPECT_NE(fields.output.find("Section: games"), std::string::npos) << fields.output;
  auto dataFields = Shell("dpkg-deb -f " + Quote(data) + " Depends Architecture", dir);
  EXPECT_NE(dataFields.output.find("Depends: fonts-comfortaa"), std::string::npos) << dataFields.output;
  EXPECT_NE(dataFields.output.find("Architecture: all"), std::string::npos) << dataFields.output;

  // The copyright file says what the licence at the root says.
  std::ifstream licenceFile(std::string(ZORVANTA_TEST_DIR) + "/../LICENSE");
  std::ifstream copyrightFile(root + "/usr/share/doc/zorvanta/copyright");
  const std::string copyright(std::istreambuf_iterator<char>(copyrightFile), {});
  for (std::string line; std::getline(licenceFile, line);)
    EXPECT_NE(copyright.find(line.empty() ? "\n .\n" : "\n " + line + "\n"), std::string::npos) << line;
}

}  // namespace
