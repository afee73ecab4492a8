// Places on an atlas page: inside the page with their gutter, never overlapping
// one another's gutters, given back and used again, and refused when too large.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/AtlasPacker.h"

using namespace engine;

namespace {

// The place with its gutter around it: the pixels it takes on the page.
RectInt Taken(const RectInt& r, int gutter) {
  return {r.x - gutter, r.y - gutter, r.width + 2 * gutter, r.height + 2 * gutter};
}

bool Overlap(const RectInt& a, const RectInt& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void ExpectApart(const std::vector<RectInt>& places, const AtlasPacker& page) {
  for (size_t i = 0; i < places.size(); ++i) {
    const RectInt t = Taken(places[i], page.Gutter());
    EXPECT_GE(t.x, 0);
    EXPECT_GE(t.y, 0);
    EXPECT_LE(t.x + t.width, page.Width());
    EXPECT_LE(t.y + t.height, page.Height());
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(Overlap(t, Taken(places[j], page.Gutter())))
          << "places " << j << " and " << i << " share pixels (gutters included)";
  }
}

}  // namespace

TEST(AtlasPacker, PicturesOfMixedSizesFitApartWithTheirGuttersUntilThePageIsFull) {
  AtlasPacker page(256, 256, 2);
  // Part pictures, labels and halos of many shapes, until nothing more fits.
  const std::vector<std::pair<int, int>> sizes = {{60, 40}, {61, 38}, {12, 90}, {100, 20}, {33, 33}, {1, 1},
                                                  {90, 60}, {20, 20}, {58, 41}, {7, 70}};
  std::vector<RectInt> places;
  for (int round = 0; round < 20; ++round)
    for (auto [w, h] : sizes)
      if (auto at = page.Place(w, h)) {
        EXPECT_EQ(at->width, w);
        EXPECT_EQ(at->height, h);
        places.push_back(*at);
      }
  ExpectApart(places, page);
  EXPECT_EQ(page.Placed(), places.size());
  // The page is well used: more than half its pixels hold pictures and gutters.
  long long used = 0;
  for (const RectInt& r : places) used += static_cast<long long>(r.width + 4) * (r.height + 4);
  EXPECT_GT(used * 2, 256LL * 256) << places.size() << " placed";
  EXPECT_FALSE(page.Place(60, 40)) << "a full page takes nothing more";
}

TEST(AtlasPacker, APictureTooLargeForThePageWithItsGutterIsRefused) {
  struct Case {
    int w, h;
    bool fits;
  };
  const Case cases[] = {{124, 124, true}, {125, 10, false}, {10, 125, false}, {0, 10, false}, {10, -1, false}};
  for (const Case& c : cases) {
    AtlasPacker page(128, 128, 2);
    EXPECT_EQ(page.Place(c.w, c.h).has_value(), c.fits) << c.w << "x" << c.h;
    EXPECT_EQ(page.Empty(), !c.fits);
  }
}

TEST(AtlasPacker, APlaceGivenBackIsUsedAgainAndAnEmptiedPageIsEmpty) {
  AtlasPacker page(128, 128, 2);
  const auto a = page.Place(40, 30), b = page.Place(40, 30), c = page.Place(40, 30);
  ASSERT_TRUE(a && b && c);
  // The page is one shelf wide: a fourth does not fit beside them, and there is
  // only so much room below.
  std::vector<RectInt> more;
  while (auto at = page.Place(40, 30)) more.push_back(*at);
  EXPECT_FALSE(page.Place(40, 30));

  EXPECT_TRUE(page.Free(*b));
  EXPECT_FALSE(page.Free(*b)) << "given back twice";
  EXPECT_FALSE(page.Free(RectInt{a->x + 1, a->y, 40, 30})) << "a place it never handed out";
  const auto again = page.Place(38, 29);  // a sized copy a little smaller takes its place
  ASSERT_TRUE(again);
  EXPECT_EQ(again->x, b->x);
  EXPECT_EQ(again->y, b->y);

  for (const RectInt& r : {*a, *c, *again}) EXPECT_TRUE(page.Free(r));
  for (const RectInt& r : more) EXPECT_TRUE(page.Free(r));
  EXPECT_TRUE(page.Empty());
  EXPECT_EQ(page.RowsInUse(), 0) << "emptied shelves give their rows back";
  // So a picture of another height has the whole page again.
  EXPECT_TRUE(page.Place(124, 124));
}

TEST(AtlasPacker, EmptiedShelvesBetweenOthersJoinForATallerPicture) {
  AtlasPacker page(64, 128, 1);
  const auto top = page.Place(62, 20), middle1 = page.Place(62, 20), middle2 = page.Place(62, 20);
  const auto bottom = page.Place(62, 40);
  ASSERT_TRUE(top && middle1 && middle2 && bottom);
  EXPECT_FALSE(page.Place(62, 40));
  EXPECT_TRUE(page.Free(*middle1));
  EXPECT_TRUE(page.Free(*middle2));
  const auto tall = page.Place(62, 40);
  ASSERT_TRUE(tall) << "two emptied shelves of 24 rows hold a picture of 42";
  ExpectApart({*top, *tall, *bottom}, page);
}

TEST(AtlasPacker, AGrownPageKeepsItsPicturesWhereTheyWereAndFillsTheNewRoom) {
  AtlasPacker page(64, 64, 1);
  std::vector<RectInt> places;
  while (auto at = page.Place(20, 14)) places.push_back(*at);
  const std::vector<RectInt> before = places;
  ASSERT_FALSE(before.empty());
  page.Grow(128, 128);
  EXPECT_EQ(page.Width(), 128);
  EXPECT_EQ(page.Placed(), before.size());
  while (auto at = page.Place(20, 14)) places.push_back(*at);
  EXPECT_GE(places.size(), before.size() * 3) << "the new room beside the shelves and below them is used";
  ExpectApart(places, page);
  for (const RectInt& r : before) EXPECT_TRUE(page.Free(r)) << "a picture placed before the page grew is still its own";
}
