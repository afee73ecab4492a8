// Where a new door, window or garden piece lands among the parts already placed.
#include <gtest/gtest.h>

#include <vector>

#include "game/build/Landing.h"

namespace {

using engine::Rect;
using engine::Vector2;
using game::Landing::FreeOffset;

struct Case {
  const char* what;
  Rect box;
  std::vector<Rect> placed;
  Rect arrival;
  std::vector<Rect> keepClear;
  Vector2 move;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class LandingCases : public testing::TestWithParam<Case> {};

TEST_P(LandingCases, LandsAtTheNearestSpotThatCoversNoPartMuch) {
  const Case& c = GetParam();
  const Vector2 move = FreeOffset(c.box, c.placed, c.arrival, c.keepClear);
  EXPECT_NEAR(move.x, c.move.x, 1e-4f);
  EXPECT_NEAR(move.y, c.move.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Spots, LandingCases,
    testing::Values(
        Case{"free where it spawns", {0, 0, 2, 2}, {{5, 5, 2, 2}}, {-10, -10, 20, 20}, {}, {0, 0}},
        Case{"a fifth covered is still free", {0, 0, 2, 2}, {{1.6f, 0, 2, 2}}, {-10, -10, 20, 20}, {}, {0, 0}},
        // Spots are half a part's size apart: two of them to the right is the first one clear.
        Case{"over a part: the nearest spot clear of it", {0, 0, 2, 2}, {{0, 0, 2, 2}}, {-1, 0, 6, 2}, {}, {2, 0}},
        Case{"the corner buttons are kept clear", {0, 0, 2, 2}, {{0, 0, 2, 2}}, {0, -2, 6, 4}, {{2, 0, 4, 2}}, {0, -2}},
        Case{"no free spot: the one covering least", {0, 0, 2, 2}, {{0, 0, 2, 2}}, {0, 0, 3, 2}, {}, {1, 0}},
        Case{"without an arrival area it still moves off", {0, 0, 2, 2}, {{0, 0, 2, 2}}, {}, {}, {-2, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
