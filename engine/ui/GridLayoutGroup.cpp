/*
 * Computes how many columns fit, then places same-sized cells at computed offsets. Both the size
 * query and the placement go through ColumnsFor, so the reported block and the drawn one agree.
 * SetLayout rereads the children on each run and keeps no state between runs.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void GridLayoutGroup::Reflect(Reflector& r) {
  LayoutGroup::Reflect(r);
  r.Field("cellSize", cellSize);
  r.Field("spacing", spacing);
  r.Enum("constraint", constraint, kConstraintNames);
  r.Field("constraintCount", constraintCount);
}

int GridLayoutGroup::ColumnsFor(size_t count) const {
  const int n = static_cast<int>(count);
  const int fixed = std::max(1, constraintCount);
  int columns = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = fixed;
      break;
    case Constraint::FixedRowCount:
      // Rounds up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
      columns = (n + fixed - 1) / fixed;
      break;
    case Constraint::Flexible: {
      const float inner = OwnSize().x - padding.left - padding.right;
      const float step = cellSize.x + spacing.x;
      // The last column needs no spacing after it, so one spacing is added to the width: 320 wide
      // with cells of 100 and spacing 10 gives 330 / 110 = 3. The small bias keeps rounding error
      // from losing a column.
      columns = step > 0 ? static_cast<int>(std::floor((inner + spacing.x) / step + 1e-4f)) : 1;
      break;
    }
  }
  // At least 1, because callers divide by the result.
  return std::max(1, std::min(columns, std::max(1, n)));
}

int GridLayoutGroup::ColumnCount() const { return ColumnsFor(LayoutChildren().size()); }

Vector2 GridLayoutGroup::PreferredSize() const {
  const size_t n = LayoutChildren().size();
  const int cols = ColumnsFor(n);
  const int rows = n == 0 ? 0 : static_cast<int>((n + cols - 1) / cols);
  return {padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
          padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::SetLayout() {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const int cols = ColumnsFor(children.size());
  const Vector2 own = OwnSize();
  const Vector2 block = PreferredSize();
  const Vector2 align = AnchorFractions(childAlignment);
  // The block already includes padding, so only the free space is shared out.
  const float x0 = padding.left + (own.x - block.x) * align.x;
  const float y0 = padding.top + (own.y - block.y) * align.y;
  for (size_t i = 0; i < children.size(); ++i) {
    const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    PlaceChild(children[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize);
  }
}

}  // namespace engine::ui

ZV_REGISTER_COMPONENT(engine::ui::GridLayoutGroup)
