/*
 * Checks where RectTransform and the layout groups put rects on screen. Canvas coordinates have y
 * pointing up from the lower left, screen rects have y pointing down from the top left, so most
 * expected values include a flip against the height of 720. The tests set anchors, pivot, offsets
 * or group settings and read ScreenRect, which needs no engine step. Children of a layout group
 * are placed when Canvas::ForceUpdateCanvases runs.
 */
#include "UiFixture.h"

namespace ui_test {
namespace {

// sizeDelta is added to the span between the anchors, so it is the size itself when the anchors
// meet. In the inset case the width is 400 - 20 = 380. In the bottom-left case the lower edge is
// at 620 - 20 = 600, so y is 600 - 50 = 550.
struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // screen pixels, origin top-left
};

// The parent is a 400x200 panel whose lower-left corner sits at canvas (100, 100):
// on screen x 100..500, y 420..620.
const LayoutCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 495, 100, 50}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 550, 100, 50}},
    {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {390, 430, 100, 50}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 440, 380, 160}},
    {"stretched across, fixed height at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 420, 400, 30}},
    {"pivot moves the rect around the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {40, 40}, {300, 520, 40, 40}},
    {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 420, 200, 200}},
};

class LayoutTable : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, ScreenRectFollowsAnchorsPivotAndOffsets) {
  const LayoutCase& c = GetParam();
  RectTransform* panel = Element("Panel", {0, 0}, {100, 100}, {400, 200});
  // The pivot goes to the lower-left corner so that (100, 100) places that corner and not the
  // panel's middle.
  panel->pivot = {0, 0};
  RectTransform* child = Element("Child", {0.5f, 0.5f}, {}, {}, panel->Owner());
  child->anchorMin = c.anchorMin;
  child->anchorMax = c.anchorMax;
  child->pivot = c.pivot;
  child->anchoredPosition = c.anchoredPosition;
  child->sizeDelta = c.sizeDelta;
  const Rect r = child->ScreenRect();
  EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.name;
  EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.name;
  EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.name;
  EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTable, ::testing::ValuesIn(kCases));

TEST_F(UiTest, OffsetsAndSizeStayConsistent) {
  RectTransform* r = Element("A", {0.5f, 0.5f}, {0, 0}, {100, 50});
  r->SetAnchors({0.2f, 0.1f}, {0.6f, 0.9f});
  r->pivot = {0.25f, 0.75f};
  r->SetOffsetMin({10, 20});
  // Setting one corner must leave the other where it is, which is why both are read back
  // afterwards.
  r->SetOffsetMax({-30, -5});
  EXPECT_NEAR(r->OffsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(r->OffsetMin().y, 20, 1e-4f);
  EXPECT_NEAR(r->OffsetMax().x, -30, 1e-4f);
  EXPECT_NEAR(r->OffsetMax().y, -5, 1e-4f);
  // The size is the difference of the offsets: -30 - 10 = -40 and -5 - 20 = -25. It is negative
  // because the rect is smaller than its anchor span.
  EXPECT_NEAR(r->sizeDelta.x, -40, 1e-4f);
  EXPECT_NEAR(r->sizeDelta.y, -25, 1e-4f);
  // The edges on screen are the anchors plus the offsets.
  const Rect s = r->ScreenRect();
  EXPECT_NEAR(s.x, 0.2f * 1280 + 10, 1e-3f);
  EXPECT_NEAR(s.XMax(), 0.6f * 1280 - 30, 1e-3f);
  EXPECT_NEAR(s.YMax(), 720 - (0.1f * 720 + 20), 1e-3f);
}

TEST_F(UiTest, CanvasScalesToTheScreenHeightOrWidth) {
  Screen::width = 1920;
  Screen::height = 1080;
  // 1080 / 720 = 1.5. Width gives the same here, 1920 / 1280, so only the wide screen below tells
  // the two apart.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
  RectTransform* r = Element("A", {0, 0}, {0, 0}, {100, 100});
  r->pivot = {0, 0};
  EXPECT_NEAR(r->ScreenRect().width, 150, 1e-3f);
  EXPECT_NEAR(r->ScreenRect().y, 1080 - 150, 1e-3f);
  Screen::width = 2560;  // a wide screen: matching the width scales by 2
  // 0 matches the width: 2560 / 1280 = 2, where the height would still give 1.5.
  canvas->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.f);
  // The screen size is static and outlives the test, so it is put back for the tests that follow.
  // The checks above are EXPECTs, which do not return early, so a failed one still gets here.
  Screen::width = 1280;
  Screen::height = 720;
}

TEST_F(UiTest, LocalScaleGrowsTheRectAboutItsPivotForHits) {
  RectTransform* r = Element("A", {0.5f, 0.5f}, {0, 0}, {100, 100});
  r->Owner()->localScale = {2, 2, 1};
  const Rect s = r->ScreenRect();
  EXPECT_NEAR(s.width, 200, 1e-3f);
  EXPECT_NEAR(s.Center().x, 640, 1e-3f);
  // Doubled about its middle, the rect covers x 540 to 740. Unscaled it would end at 690, and 735
  // would miss.
  EXPECT_TRUE(r->Contains({735, 360}));
  EXPECT_FALSE(r->Contains({745, 360}));
}

TEST_F(UiTest, GridPlacesActiveChildrenInSiblingOrder) {
  RectTransform* panel = Element("Grid", {0, 1}, {0, 0}, {330, 400});
  panel->pivot = {0, 1};
  auto* grid = panel->Owner()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  // Only the 5 on the left and the 10 on top move the first cell, to (5, 10). Columns then follow
  // every 100 + 10 and rows every 50 + 5.
  grid->padding = {5, 5, 10, 0};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Element("Cell", {0, 0}, {}, {1, 1}, panel->Owner()));
  // An inactive child takes no cell, so the later ones move up. Its slot in the expected list is a
  // blank that keeps the indices in line.
  cells[1]->Owner()->SetActive(false);
  Canvas::ForceUpdateCanvases();
  // Active cells 0, 2, 3, 4 fill row one (three) then row two.
  const Rect expected[] = {{5, 10, 100, 50}, {}, {115, 10, 100, 50}, {225, 10, 100, 50}, {5, 65, 100, 50}};
  for (int i : {0, 2, 3, 4}) {
    EXPECT_NEAR(cells[i]->ScreenRect().x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(cells[i]->ScreenRect().y, expected[i].y, 1e-3f) << i;
    EXPECT_NEAR(cells[i]->ScreenRect().width, 100, 1e-3f) << i;
  }
  // The height wanted is top padding, two rows and the gap between them, 115. It does not depend
  // on the panel's own 400.
  EXPECT_NEAR(grid->PreferredSize().y, 10 + 50 + 5 + 50, 1e-3f);
}

TEST_F(UiTest, HorizontalLayoutCentresChildrenVertically) {
  RectTransform* row = Element("Row", {0, 1}, {0, 0}, {500, 100});
  row->pivot = {0, 1};
  auto* layout = row->Owner()->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 20;
  layout->padding.left = 10;
  layout->childAlignment = TextAnchor::MiddleLeft;
  RectTransform* a = Element("A", {0, 0}, {}, {50, 40}, row->Owner());
  RectTransform* b = Element("B", {0, 0}, {}, {80, 60}, row->Owner());
  Canvas::ForceUpdateCanvases();
  // The children keep their sizes. The second starts at 10 + 50 + 20 = 80, and each is centred in
  // the 100-high row by itself: (100 - 40) / 2 = 30 and (100 - 60) / 2 = 20.
  EXPECT_NEAR(a->ScreenRect().x, 10, 1e-3f);
  EXPECT_NEAR(a->ScreenRect().y, 30, 1e-3f);
  EXPECT_NEAR(b->ScreenRect().x, 80, 1e-3f);
  EXPECT_NEAR(b->ScreenRect().y, 20, 1e-3f);
}

}  // namespace
}  // namespace ui_test
