// Draws every active root canvas in an overlay pass after the world: canvases
// in ascending sortingOrder, each tree depth first in sibling order, with the
// fades of canvas groups, the looks of pressed and disabled controls and the
// clips of masks and scroll views.
#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/ui/UiPainter.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace engine::ui {

class UiRenderer {
 public:
  static constexpr int kOverlayOrder = 100;

  /// Adds the overlay pass (once per engine).
  static void EnsureInstalled();
  /// Lays out and draws every canvas of the current world.
  static void DrawAll(RenderDevice& device);
  /// Draws one tree with an existing painter.
  static void DrawTree(GameObject* root, UiPainter& painter);
};

}  // namespace engine::ui
