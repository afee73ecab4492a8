// The picture of a slot's house beside its file: drawn as the game shows the house, kept
// only while it is ours and shows the slot as it is, drawn again otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "game/persistence/GODetails.h"
#include "game/persistence/SaveBuilding.h"
#include "game/persistence/SlotPicture.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Vector3;
using game::GODetails;
using game::SlotPicture;
namespace fs = std::filesystem;

const Color kBlueberry{0.45f, 0.58f, 1.f, 1.f};

// A bungalow: its base, a brick wall on the base's wall anchor painted blue, a tree.
std::vector<GODetails> House(Color wall = kBlueberry) {
  return {GODetails("Bungalow Base", {0, -3, 0}, Color::White(), -1, Vector3::One()),
          GODetails("Bungalow_Brick_Zorvanta_20221003", {0, -2.6f, -0.5f}, wall, 0, Vector3::One()),
          GODetails("Tree_Round", {5, -4, -1}, Color::White(), 7, Vector3::One())};
}

std::string Text(const std::vector<GODetails>& records) {
  return game::ToJson(game::JsonableListWrapper<GODetails>(records));
}

/// Share of the picture's pixels that pass `test`.
double Share(const Image& image, const std::function<bool(const uint8_t*)>& test) {
  size_t n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) n += test(image.At(x, y));
  return static_cast<double>(n) / (static_cast<double>(image.width) * image.height);
}

bool PaintedBlue(const uint8_t* p) { return p[2] > 190 && p[0] < 130; }

class SlotPictureTest : public testing_support::EngineTest {
 public:
  std::string SlotFile() const { return game::SaveBuilding::SlotPath("Slot1"); }
  std::string PictureFile() const { return SlotPicture::PicturePath("Slot1"); }
  void SaveSlot(const std::vector<GODetails>& records) {
    ASSERT_TRUE(engine::FileAccess::WriteAllText(SlotFile(), Text(records)));
  }
  /// The fingerprint the picture file carries, or "" when it is not a picture of ours.
  std::string PictureMark() const {
    const auto bytes = engine::FileAccess::ReadAllBytes(PictureFile());
    return bytes ? Image::PngText(*bytes, SlotPicture::kTextKey).value_or("") : "";
  }
};

TEST_F(SlotPictureTest, TheHouseIsPaintedAsTheGamePaintsItAndStandsOnTheMeadowWithoutASky) {
  const Image painted = SlotPicture::Draw(House());
  ASSERT_EQ(painted.width, SlotPicture::kWidth);
  ASSERT_EQ(painted.height, SlotPicture::kHeight);
  // The blue shows as blue on the bricks; multiplied into the salmon bricks it would be a dull mauve.
  EXPECT_GT(Share(painted, PaintedBlue), 0.05);
  EXPECT_EQ(Share(SlotPicture::Draw(House(Color::White())), PaintedBlue), 0.0);
  // Without a sky of its own the house is on the meadow: grass along the bottom.
  const uint8_t* ground = painted.At(SlotPicture::kWidth / 2, SlotPicture::kHeight - 4);
  EXPECT_GT(ground[1], ground[0] + 30);
  EXPECT_GT(ground[1], ground[2] + 30);
  // A chosen sky replaces it: the night is dark.
  std::vector<GODetails> night = House();
  night.push_back(GODetails("Night", {0, 0, 0}, Color::White(), -100, Vector3::One()));
  const Image underNight = SlotPicture::Draw(night);
  const uint8_t* sky = underNight.At(SlotPicture::kWidth / 2, 20);
  EXPECT_LT(sky[0] + sky[1] + sky[2], 300);
}

TEST_F(SlotPictureTest, APictureIsKeptOnlyWhileItIsOursTheRightSizeAndShowsTheSlotAsItIs) {
  struct Case {
    const char* label;
    std::function<void(SlotPictureTest&)> spoil;  // what happened to the picture after the save
    bool drawnAgain;
  };
  const std::vector<Case> cases = {
      {"as saved", [](SlotPictureTest&) {}, false},
      {"missing", [](SlotPictureTest& t) { fs::remove(t.PictureFile()); }, true},
      {"from an older save", [](SlotPictureTest& t) { t.SaveSlot(House(Color::White())); }, true},
      {"not a picture",
       [](SlotPictureTest& t) { ASSERT_TRUE(engine::FileAccess::WriteAllText(t.PictureFile(), "PNG? no")); }, true},
      {"another size",
       [](SlotPictureTest& t) {
         Image big;
         big.width = big.height = 1000;
         big.pixels.assign(1000u * 1000u * 4u, 200);
         const auto slot = engine::FileAccess::ReadAllText(t.SlotFile());
         const auto png = big.EncodePng({{SlotPicture::kTextKey, SlotPicture::Fingerprint(*slot)}});
         ASSERT_TRUE(engine::FileAccess::WriteAllBytes(t.PictureFile(), *png));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SaveSlot(House());
    ASSERT_TRUE(SlotPicture::Write("Slot1", House(), Text(House())));
    c.spoil(*this);
    engine::LogCapture log;
    const auto shown = SlotPicture::ForSlot("Slot1");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), SlotPicture::kWidth);
    EXPECT_EQ(shown->Height(), SlotPicture::kHeight);
    EXPECT_EQ(log.Contains("drawn again"), c.drawnAgain);
    // Whatever happened, the file beside the slot now shows the slot as it is.
    const auto slot = engine::FileAccess::ReadAllText(SlotFile());
    EXPECT_EQ(PictureMark(), SlotPicture::Fingerprint(*slot));
    EXPECT_EQ(Image::ReadPngSize(PictureFile()), (std::pair<int, int>{SlotPicture::kWidth, SlotPicture::kHeight}));
    fs::remove(PictureFile());
  }
}

TEST_F(SlotPictureTest, AFreeOrDamagedSlotHasNoPictureAndGetsNone) {
  for (const char* text : {static_cast<const char*>(nullptr), R"({"list": []})", "{\"list\": [", R"({"list": 5})"}) {
    SCOPED_TRACE(text ? text : "no file");
    fs::remove(SlotFile());
    if (text) {
      ASSERT_TRUE(engine::FileAccess::WriteAllText(SlotFile(), text));
    }
    EXPECT_EQ(SlotPicture::ForSlot("Slot1"), nullptr);
    EXPECT_FALSE(fs::exists(PictureFile()));
  }
}

}  // namespace
