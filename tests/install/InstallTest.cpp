// The installed game: installed into a fresh prefix, started from "/" with no
// way back to the source or build folders, and without its content.
#include <filesystem>
#include <set>

#include "engine/core/Core.h"
#include "engine/render/Image.h"
#include "scenario/ScenarioRunner.h"

namespace fs = std::filesystem;
using scenario::Quote;
using scenario::Shell;

namespace {

// The menu entry, the metainfo file and the icons are all named after this id.
constexpr const char* kAppId = "com.zorvanta.Zorvanta";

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
  for (const std::string& file :
       std::vector<std::string>{"bin/zorvanta", "share/zorvanta/Catalogues/Base.json", "share/zorvanta/UI/AppIcon.png",
                                std::string("share/applications/") + kAppId + ".desktop",
                                std::string("share/metainfo/") + kAppId + ".metainfo.xml",
                                std::string("share/icons/hicolor/scalable/apps/") + kAppId + ".svg"})
    EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
  // Each icon is decoded and measured, so a picture filed under the wrong size fails even though
  // the file exists.
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string side = std::to_string(size);
    auto icon =
        engine::Image::LoadPng(prefix + "/share/icons/hicolor/" + side + "x" + side + "/apps/" + kAppId + ".png");
    ASSERT_TRUE(icon) << size;
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->height, size);
  }

  const std::string dir = fs::path(prefix).parent_path().string();
  // The output paths are absolute because the program is started from "/".
  auto run = PlayInstalled(prefix, dir, "frames 30\nscreenshot " + dir + "/menu.png\ndump " + dir + "/menu.json\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json dump = run.Dump("menu.json");
  ASSERT_TRUE(dump.is_object()) << run.output;
  EXPECT_EQ(dump["scene"], "MainMenu");
  // Starting without content errors is part of the check: one error line in the log fails it, with
  // its text as the message.
  for (auto& line : dump["log"]) EXPECT_NE(line["level"], "error") << line["text"];
  bool logo = false;
  for (auto& o : dump["objects"]) logo = logo || (o["name"] == "Logo" && o["activeInHierarchy"] == true);
  EXPECT_TRUE(logo) << "the menu has no logo";
  auto shot = engine::Image::LoadPng(dir + "/menu.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 1280);
  EXPECT_EQ(shot->height, 720);
  // Every fourth pixel each way gives 320 x 180 = 57600 samples. Each colour is packed into one
  // number, red highest, and the set keeps the distinct ones.
  std::set<uint32_t> colours;
  for (int y = 0; y < shot->height; y += 4)
    for (int x = 0; x < shot->width; x += 4) {
      const uint8_t* p = shot->At(x, y);
      colours.insert(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
    }
  // A menu of plain fills and text would have few colours; pictures bring many more.
  EXPECT_GT(colours.size(), 200u) << "the menu is drawn without its pictures";

  // Renamed and not deleted, because the last run below is pointed at the same content in its new
  // place.
  fs::rename(prefix + "/share/zorvanta", prefix + "/share/zorvanta-away");
  auto bare = PlayInstalled(prefix, dir, "frames 1\n");
  EXPECT_EQ(bare.status, 1);
  // The message must list both places that were searched, with their full paths, and then the two
  // ways to name another folder.
  EXPECT_NE(bare.output.find("looked in " + prefix + "/share/zorvanta: there is no such folder"), std::string::npos)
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
  // The variable alone leads the program to the renamed folder; the folder it looks in by itself
  // is still gone.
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

}  // namespace
