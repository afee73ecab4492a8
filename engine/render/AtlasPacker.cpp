#include "engine/render/AtlasPacker.h"

#include <algorithm>

namespace engine {
namespace {

// New shelves are a little taller than the picture that opens them, so that
// pictures of nearly the same height (a part's copies a few pixels apart, a
// row of labels) share them.
constexpr int kShelfStep = 8;

}  // namespace

AtlasPacker::AtlasPacker(int width, int height, int gutter)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), gutter_(std::max(gutter, 0)) {}

int AtlasPacker::RowsInUse() const { return shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height; }

std::optional<RectInt> AtlasPacker::Place(int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const int w = width + 2 * gutter_, h = height + 2 * gutter_;
  if (w > width_ || h > height_) return std::nullopt;
  // The shelf that wastes the fewest rows; a shelf holding pictures takes only
  // ones not much lower than itself, an empty one any that fits.
  Shelf* best = nullptr;
  size_t bestSpan = 0;
  for (Shelf& shelf : shelves_) {
    if (shelf.height < h || (!shelf.Empty() && h * 4 < shelf.height * 3 - kShelfStep)) continue;
    if (best && shelf.height >= best->height) continue;
    for (size_t i = 0; i < shelf.spans.size(); ++i)
      if (!shelf.spans[i].used && shelf.spans[i].width >= w) {
        best = &shelf;
        bestSpan = i;
        break;
      }
  }
  if (!best) {
    const int top = RowsInUse();
    if (top + h > height_) return std::nullopt;
    const int rows = std::min(height_ - top, (h + kShelfStep - 1) / kShelfStep * kShelfStep);
    shelves_.push_back({top, rows, {{0, width_, false}}});
    best = &shelves_.back();
    bestSpan = 0;
  }
  Span& span = best->spans[bestSpan];
  const int x = span.x;
  if (span.width > w) {
    const Span rest{x + w, span.width - w, false};
    span.width = w;
    span.used = true;
    best->spans.insert(best->spans.begin() + static_cast<std::ptrdiff_t>(bestSpan) + 1, rest);
  } else {
    span.used = true;
  }
  ++placed_;
  return RectInt{x + gutter_, best->y + gutter_, width, height};
}

void AtlasPacker::Grow(int width, int height) {
  if (width > width_)
    for (Shelf& shelf : shelves_) {
      if (!shelf.spans.back().used)
        shelf.spans.back().width += width - width_;
      else
        shelf.spans.push_back({width_, width - width_, false});
    }
  width_ = std::max(width, width_);
  height_ = std::max(height, height_);
}

bool AtlasPacker::Free(const RectInt& place) {
  const int x = place.x - gutter_, y = place.y - gutter_, w = place.width + 2 * gutter_;
  auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == y; });
  if (shelf == shelves_.end() || place.height + 2 * gutter_ > shelf->height) return false;
  auto& spans = shelf->spans;
  auto span = std::find_if(spans.begin(), spans.end(), [&](const Span& s) { return s.x == x; });
  if (span == spans.end() || !span->used || span->width != w) return false;
  span->used = false;
  --placed_;
  // Free neighbours become one span again.
  if (auto next = span + 1; next != spans.end() && !next->used) {
    span->width += next->width;
    spans.erase(next);
  }
  if (span != spans.begin() && !(span - 1)->used) {
    (span - 1)->width += span->width;
    spans.erase(span);
  }
  Reclaim();
  return true;
}

// Empty shelves next to one another become one taller shelf, and empty ones at
// the bottom give their rows back for shelves of any height.
void AtlasPacker::Reclaim() {
  for (size_t i = 0; i + 1 < shelves_.size();) {
    if (shelves_[i].Empty() && shelves_[i + 1].Empty()) {
      shelves_[i].height += shelves_[i + 1].height;
      shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }
  while (!shelves_.empty() && shelves_.back().Empty()) shelves_.pop_back();
}

}  // namespace engine
