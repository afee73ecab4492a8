// Finding the game's content (pictures, sounds, catalogues) from where the
// program itself lives, so it runs installed, from a build folder or from
// anywhere --assets or ZORVANTA_ASSETS point at.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr const char* kAssetsVariable = "ZORVANTA_ASSETS";

/// One place looked at, and what was wrong with it (empty when it is usable).
struct AssetCandidate {
  std::string folder;
  std::string problem;
};

/// The folders to try, in order: only `chosen` when given (--assets, else
/// $ZORVANTA_ASSETS); otherwise the installed share folder beside the program's
/// bin folder, then "assets" beside the program (a build folder).
std::vector<std::string> AssetFolderCandidates(const std::string& chosen, const std::string& programFolder);

/// What keeps `folder` from being the game's content, or empty when nothing does.
std::string AssetFolderProblem(const std::string& folder);

/// The first usable candidate, or nothing with `tried` filled in.
std::optional<std::string> FindAssets(const std::string& chosen, const std::string& programFolder,
                                      std::vector<AssetCandidate>& tried);

/// The message printed when no content was found: the folders tried and how to
/// point the game elsewhere.
std::string MissingAssetsMessage(const std::vector<AssetCandidate>& tried);

/// The folder of the running program (from /proc/self/exe, else argv[0]).
std::string ProgramFolder(const char* argv0);

}  // namespace app
