// The desktop around the game. In a window it opens the display (saying so
// when there is none, never running invisibly), pumps the window's events into
// Input (the mouse as the first finger, real fingers by small ids), follows
// resizes, toggles full screen (F11, Alt+Enter; Escape leaves), holds the game
// while the window is away (minimised, hidden or unfocused: no frames, sound
// paused, the screen saver free) and paces frames. Headless it only starts each
// frame's input. Install it before the render system.
//
//   Platform::Install(engine, {.headless = false}, problem);
//   RenderSystem::Install(engine, renderOptions);
//   while (!engine.QuitRequested()) {
//     if (Platform::Away()) { Platform::WaitForEvents(250); continue; }
//     engine.Step(dt);
//   }
#pragma once

#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

struct PlatformOptions {
  bool headless = true;
  /// Full screen or a window at the start; empty: as the player last chose.
  std::optional<bool> fullscreen;
};

class Platform {
 public:
  /// The preference that keeps the player's full-screen choice (1: full screen).
  static constexpr const char* kFullscreenKey = "fullscreen";
  /// A video system that draws nowhere a player can see: used only when asked
  /// for by name (SDL_VIDEODRIVER), as the tests do.
  static bool IsInvisibleVideoDriver(const std::string& name);

  /// Headless: adds the frame's input step. In a window: also starts the video
  /// system; false, with the reason in `problem`, when no display can be reached.
  static bool Install(Engine& engine, const PlatformOptions& options, std::string& problem);

  /// True while the window is minimised, hidden or unfocused.
  static bool Away();
  /// Blocks until an event comes or `timeoutMs` passes, then handles what came:
  /// how a held game waits without spending the processor.
  static void WaitForEvents(int timeoutMs);

  static bool Fullscreen();
  /// Switches the window and remembers the choice in the preferences.
  static void SetFullscreen(bool on);
};

}  // namespace engine
