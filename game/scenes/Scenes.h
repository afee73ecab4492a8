// The game's scenes, assembled from the content in assets/.
#pragma once

#include <string>
#include <vector>

namespace game {

inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kBuildScene = "Build";
inline constexpr const char* kViewingScene = "Viewing";

/// Makes every scene of the game known to the engine (once).
void RegisterScenes();
/// Tells the preference store what each of the game's keys holds: a stored value of
/// another kind is dropped when read, never taken (a "tutorial" of "yes" does not end
/// the first play).
void ExpectPreferenceKinds();
/// The scene the game opens with.
std::string FirstSceneName();
/// The content folders every scene reads from (relative to the content root).
const std::vector<std::string>& ContentFolders();

/// Registers the code-made templates the catalogues name ("Templates/...").
void RegisterBuildTemplates();
/// Assembles the build scene.
void BuildBuildScene();

}  // namespace game
