// Puts a drawing device into the engine's frame: in the Render phase it clears,
// draws every sprite renderer (and particle emitter) through the main camera in
// draw order, then the overlay passes (the UI) in ascending order; the window
// backend presents in the EndFrame phase, so end-of-frame routines can still
// capture the frame that was just drawn. It only draws: the window's events,
// resizes and frame pacing are the platform's (engine/platform).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace engine {

struct RenderOptions {
  bool headless = true;
  int width = 1920;
  int height = 1080;
  float dpi = 160.f;
  /// Empty: the app's title.
  std::string windowTitle;
  /// The window's icon (RGBA); none when empty.
  Image windowIcon;
  /// Draw only the frames something asked for (RequestFrame): a headless run
  /// that nobody watches need not paint every frame.
  bool drawOnlyWhenAsked = false;
};

class RenderSystem {
 public:
  /// Makes the device (window or offscreen), fills Screen, and adds the hooks.
  static bool Install(Engine& engine, const RenderOptions& options);
  /// A pass drawn after the world in every frame; lower orders first.
  static void AddOverlayPass(int order, std::function<void(RenderDevice&)> draw);
  /// Asks for this frame to be drawn (a screenshot, a photo the game takes),
  /// when only asked-for frames are drawn. Call it before the frame's Render phase.
  static void RequestFrame();
  /// From the Render phase on: whether this frame was drawn.
  static bool FrameDrawn();
  /// While held no frame is drawn or presented, asked for or not (the window is
  /// away and nobody sees it).
  static void HoldFrames(bool held);
  static Color clearColor;
};

}  // namespace engine
