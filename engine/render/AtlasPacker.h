// Where pictures go on one shared atlas page: shelves (rows) stacked from the
// top, each picture beside the last on the best-fitting shelf, inside a gutter
// the device fills with the picture's own edge pixels so that filtering at its
// edge never takes in a neighbour. A picture given back leaves its place to the
// next one that fits; an emptied shelf at the bottom gives its rows back.
//
//   AtlasPacker page(1024, 1024, 2);
//   if (auto at = page.Place(120, 80)) { /* the picture's pixels go at *at */ }
//   page.Free(*at);  // when the picture is let go of
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class AtlasPacker {
 public:
  AtlasPacker(int width, int height, int gutter);

  /// Room for a `width` x `height` picture: its own pixels, the gutter around
  /// them inside the page; none when it does not fit (or is empty).
  std::optional<RectInt> Place(int width, int height);
  /// Gives back a place Place handed out; false (and nothing changes) for one it did not.
  bool Free(const RectInt& place);
  /// The page becomes `width` x `height` (no smaller than it is); placed
  /// pictures keep their places, the new room goes to new ones.
  void Grow(int width, int height);
  /// No picture is placed on the page.
  bool Empty() const { return placed_ == 0; }
  size_t Placed() const { return placed_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Gutter() const { return gutter_; }
  /// Rows from the top that shelves take; the rest is free for new shelves.
  int RowsInUse() const;

 private:
  struct Span {
    int x = 0, width = 0;
    bool used = false;
  };
  struct Shelf {
    int y = 0, height = 0;
    std::vector<Span> spans;  // left to right, covering the page's width
    bool Empty() const { return spans.size() == 1 && !spans[0].used; }
  };

  void Reclaim();

  int width_, height_, gutter_;
  size_t placed_ = 0;
  std::vector<Shelf> shelves_;  // top to bottom, touching
};

}  // namespace engine
