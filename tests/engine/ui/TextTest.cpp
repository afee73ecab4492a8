/*
 * Checks text from markup to placement: parsing tags into styled runs, wrapping and aligning those
 * runs in a rect, and finding fonts by name. The parser is tested alone from a table, the layout
 * through a Text component on the canvas, and the fonts through FontLibrary::Measure, where a
 * width above zero means the font was found.
 */
#include "UiFixture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"

namespace ui_test {
namespace {

const Color kWhite = Color::White();
const Color kRed = Color::FromBytes(0xff, 0, 0);
const Color kGreenHalf = Color::FromBytes(0, 0xff, 0, 0x80);

// Each expected run lists text, colour, size and bold. Runs are compared whole and in order, so a
// run split in two would fail as well.
struct RichCase {
  const char* name;
  const char* text;
  std::vector<TextRun> expected;
};

const RichCase kRichCases[] = {
    {"plain", "Hello", {{"Hello", kWhite, 20, false}}},
    {"colour", "a<color=#FF0000>b</color>c", {{"a", kWhite, 20, false}, {"b", kRed, 20, false}, {"c", kWhite, 20, false}}},
    {"nested colour, bold and size",
     "<b>x<color=#00FF0080>y<size=40>z</size></color></b>w",
     {{"x", kWhite, 20, true}, {"y", kGreenHalf, 20, true}, {"z", kGreenHalf, 40, true}, {"w", kWhite, 20, false}}},
    {"inner colour wins, outer comes back",
     "<color=#FF0000>r<color=#00FF0080>g</color>r</color>",
     {{"r", kRed, 20, false}, {"g", kGreenHalf, 20, false}, {"r", kRed, 20, false}}},
    {"not tags stay text", "1 < 2 <color=blue>x</b> <size=big>", {{"1 < 2 <color=blue>x</b> <size=big>", kWhite, 20, false}}},
    {"unclosed tag runs to the end", "<b>bold", {{"bold", kWhite, 20, true}}},
};

class RichTextTable : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTable, ParsesIntoStyledRuns) {
  const RichCase& c = GetParam();
  // White and 20 are the base style; a run falls back to them once its tags are closed.
  EXPECT_EQ(ParseRichText(c.text, kWhite, 20), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RichTextTable, ::testing::ValuesIn(kRichCases));

TEST_F(UiTest, TextKeepsItsStringAndWrapsToTheRectWidth) {
  RectTransform* r = Element("Label", {0.5f, 0.5f}, {}, {2000, 100});
  auto* text = r->Owner()->AddComponent<Text>();
  text->text = "<b>one two three four five six seven</b>";
  text->fontSize = 30;
  EXPECT_EQ(text->GetLayout().lineCount, 1);
  // The width is written straight to the field, with no step in between, so the next GetLayout has
  // to notice the change and wrap again.
  r->sizeDelta.x = 200;
  EXPECT_GT(text->GetLayout().lineCount, 2);
  // Half a pixel of slack for rounding; a piece may not otherwise pass the 200 width.
  for (const Text::Piece& p : text->GetLayout().pieces) EXPECT_LE(p.x + p.width, 200.5f) << p.text;
  EXPECT_EQ(text->text, "<b>one two three four five six seven</b>");
}

TEST_F(UiTest, CentredTextSitsInTheMiddleOfItsRect) {
  RectTransform* r = Element("Label", {0.5f, 0.5f}, {}, {600, 200});
  auto* text = r->Owner()->AddComponent<Text>();
  text->text = "Hi";
  text->fontSize = 40;
  text->alignment = TextAnchor::MiddleCenter;
  const Text::Layout& layout = text->GetLayout();
  ASSERT_EQ(layout.pieces.size(), 1u);
  const Text::Piece& p = layout.pieces[0];
  // Piece positions are relative to the rect, whose middle is at (300, 100).
  EXPECT_NEAR(p.x + p.width / 2, 300, 1);
  EXPECT_NEAR(p.y + layout.height / 2, 100, 1);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(UiTest, AFontIsNamedLikeEveryOtherResourceNeverByAPath) {
  // An absolute path or a name that climbs out with ".." has to fail even where such a font file
  // exists on the machine. An empty name gives a usable font and logs nothing.
  struct Case {
    const char* font;
    bool found;
  };
  const Case cases[] = {
      {"", true},
      {"Fonts/Comfortaa-Bold", true},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", false},
      {"Fonts/../../../../../../usr/share/fonts/truetype/dejavu/DejaVuSans-Bold", false},
      {"Fonts/NoSuchFont", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    LogCapture log;
    EXPECT_EQ(FontLibrary::Measure(c.font, "Hello", 24, false).x > 0, c.found);
    // Measuring a second text with the same font must add no second message: a font that cannot be
    // found is reported once, not for each use.
    FontLibrary::Measure(c.font, "Again", 24, false);
    EXPECT_EQ(log.Texts().size(), c.found ? 0u : 1u);
  }
}

}  // namespace
}  // namespace ui_test
