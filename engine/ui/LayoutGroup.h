// Bases of the components that place their children: a grid, a row or a column.
// Children are laid out in sibling order; inactive ones are skipped. Layout runs
// before every hit test and drawing (Canvas::ForceUpdateCanvases runs it now).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void SetLayout() = 0;
  /// The size that holds every laid-out child with padding and spacing.
  virtual Vector2 PreferredSize() const = 0;
  void Reflect(Reflector& r) override;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  Vector2 OwnSize() const;
  /// Puts a child's top-left corner at (x, y) measured from this rect's top-left, y down.
  static void PlaceChild(RectTransform* child, float x, float y, Vector2 size);
};

/// A row (horizontal) or a column of children at their own sizes.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  /// Stretch children across the other axis.
  bool childControlCrossSize = false;

  void SetLayout() override;
  Vector2 PreferredSize() const override;
  void Reflect(Reflector& r) override;

 protected:
  virtual bool Horizontal() const = 0;
};

}  // namespace engine::ui
