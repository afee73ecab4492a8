// The root of a UI tree: fits a reference resolution to the screen and orders
// whole trees against each other (lower sortingOrder first). Only canvases with
// no canvas above them are roots; a nested one acts as a plain element.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class Canvas final : public Component {
  ZV_COMPONENT(Canvas)
 public:
  Vector2 referenceResolution{1280, 720};
  /// 0 fits the width, 1 the height; between, the two scales mix logarithmically.
  float matchWidthOrHeight = 1;
  int sortingOrder = 0;

  /// Screen pixels per canvas unit.
  float ScaleFactor() const;
  /// The screen in canvas units.
  Vector2 CanvasSize() const;
  bool IsRootCanvas() const;

  Canvas() = default;
  Canvas(const Canvas& other) = default;
  ~Canvas() override;

  void Awake() override;
  void Reflect(Reflector& r) override;

  /// Active root canvases in the order they are drawn (hits go the other way).
  static std::vector<Canvas*> RootCanvasesInDrawOrder();
  /// Runs every layout group and size fitter now, parents before children.
  static void ForceUpdateCanvases();
};

}  // namespace engine
