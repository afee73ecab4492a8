/*
 * Finds the folder that holds the game's content, or explains why none was found. FindAssets takes
 * the places from AssetFolderCandidates, tests each in turn with AssetFolderProblem and stops at
 * the first without a problem. An empty problem text means usable throughout. The list of tried
 * places collected on the way is what MissingAssetsMessage prints, and ProgramFolder gives the
 * starting point for the default places.
 */
#include "app/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "game/scenes/Scenes.h"

namespace fs = std::filesystem;

namespace app {
namespace {

/// Can the folder be listed? Empty when it can; else what is wrong.
std::string FolderProblem(const fs::path& folder) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (!fs::exists(status)) return "there is no such folder";
  if (!fs::is_directory(status)) return "it is not a folder";
  // Opening the listing is the real test of access, since status can succeed on a folder whose
  // entries may not be read. The error_code keeps a refusal from being thrown.
  fs::directory_iterator it(folder, ec);
  if (ec) return "it cannot be read (" + ec.message() + ")";
  return {};
}

}  // namespace

std::vector<std::string> AssetFolderCandidates(const std::string& chosen, const std::string& programFolder) {
  if (!chosen.empty()) return {chosen};
  // The paths are tidied as text only, so the folders need not exist yet: "/usr/bin" joined with
  // "../share/zorvanta" becomes "/usr/share/zorvanta".
  const fs::path bin(programFolder);
  // Installed: <prefix>/bin/zorvanta reads <prefix>/share/zorvanta (the build
  // gives the relative way from one to the other, never a path of its own).
  return {(bin / ZORVANTA_DATA_FROM_BIN).lexically_normal().string(), (bin / "assets").lexically_normal().string()};
}

std::string AssetFolderProblem(const std::string& folder) {
  if (std::string problem = FolderProblem(folder); !problem.empty()) return problem;
  for (const std::string& sub : game::ContentFolders()) {
    const std::string problem = FolderProblem(fs::path(folder) / sub);
    if (!problem.empty()) return "its folder " + sub + ": " + problem;
  }
  return {};
}

std::optional<std::string> FindAssets(const std::string& chosen, const std::string& programFolder,
                                      std::vector<AssetCandidate>& tried) {
  tried.clear();
  for (const std::string& folder : AssetFolderCandidates(chosen, programFolder)) {
    // The usable folder is recorded too, with an empty problem, so after a success it is the last
    // entry in the list.
    tried.push_back({folder, AssetFolderProblem(folder)});
    if (tried.back().problem.empty()) return folder;
  }
  return std::nullopt;
}

std::string MissingAssetsMessage(const std::vector<AssetCandidate>& tried) {
  std::string text = "zorvanta: the game's pictures and sounds were not found.\n";
  for (const AssetCandidate& c : tried) text += "  looked in " + c.folder + ": " + c.problem + "\n";
  text += "Point to the folder that holds them with --assets DIR or the environment variable ";
  text += kAssetsVariable;
  text += "=DIR.\n";
  return text;
}

std::string ProgramFolder(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Used where /proc gives no answer; a relative argv[0] is then resolved against the current
  // folder.
  if (ec || self.empty()) self = fs::absolute(argv0 ? argv0 : "", ec);
  return self.parent_path().string();
}

}  // namespace app
