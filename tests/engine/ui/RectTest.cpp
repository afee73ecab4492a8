// The rectangle arithmetic the tutorial places its bubble and hand with: an empty
// rectangle (a control not on screen) must neither overlap nor widen anything.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/ui/Rect.h"

namespace rect_test {
namespace {

using engine::Rect;

struct PairCase {
  const char* name;
  Rect a, b;
  bool overlaps, aEnclosesB;
  Rect together;
};

const PairCase kPairs[] = {
    {"apart", {0, 0, 10, 10}, {20, 0, 5, 5}, false, false, {0, 0, 25, 10}},
    {"edges touch: no shared area", {0, 0, 10, 10}, {10, 0, 5, 10}, false, false, {0, 0, 15, 10}},
    {"corner in", {0, 0, 10, 10}, {8, 8, 10, 10}, true, false, {0, 0, 18, 18}},
    {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, true, true, {0, 0, 10, 10}},
    {"the same", {1, 1, 4, 4}, {1, 1, 4, 4}, true, true, {1, 1, 4, 4}},
    {"empty second adds nothing", {0, 0, 10, 10}, {50, 50, 0, 0}, false, false, {0, 0, 10, 10}},
    {"empty first adds nothing", {50, 50, 0, 3}, {0, 0, 10, 10}, false, false, {0, 0, 10, 10}},
    {"empty inside overlaps nothing", {0, 0, 10, 10}, {5, 5, 0, 0}, false, true, {0, 0, 10, 10}},
};

class RectPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(RectPairs, OverlapEnclosureAndUnion) {
  const PairCase& c = GetParam();
  EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps);
  EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps);
  EXPECT_EQ(c.a.Encloses(c.b), c.aEnclosesB);
  EXPECT_EQ(c.a.Union(c.b), c.together);
  EXPECT_EQ(c.b.Union(c.a), c.together);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectPairs, ::testing::ValuesIn(kPairs),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(RectGrown, GrowsOnEverySideAndShrinksWhenNegative) {
  EXPECT_EQ((Rect{10, 20, 30, 40}.Grown(5)), (Rect{5, 15, 40, 50}));
  EXPECT_EQ((Rect{10, 20, 30, 40}.Grown(-5)), (Rect{15, 25, 20, 30}));
  // Shrunk past nothing it is empty, so it overlaps nothing any more.
  EXPECT_FALSE((Rect{0, 0, 4, 4}.Grown(-2).Overlaps({0, 0, 10, 10})));
}

}  // namespace
}  // namespace rect_test
