// Lays its children out in cells, row by row from the top-left, in sibling order.
#pragma once

#include <array>
#include <string_view>

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup final : public LayoutGroup {
  ZV_COMPONENT(GridLayoutGroup)
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  static constexpr std::array<std::string_view, 3> kConstraintNames = {"Flexible", "FixedColumnCount", "FixedRowCount"};

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  /// Columns used for the current children and width.
  int ColumnCount() const;
  void SetLayout() override;
  Vector2 PreferredSize() const override;
  void Reflect(Reflector& r) override;

 private:
  int ColumnsFor(size_t count) const;
};

}  // namespace engine::ui
