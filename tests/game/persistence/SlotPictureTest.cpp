// The picture of a slot's house beside its file: drawn as the game shows the house, kept
// only while it is ours and shows the slot as it is, drawn again otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/persistence/GODetails.h"
#include "game/persistence/SaveBuilding.h"
#include "game/persistence/SlotPicture.h"
#include "game/persistence/SlotStore.h"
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

TEST_F(SlotPictureTest, AHouseOfAnySizeIsDrawnWithinThePicture) {
  // The sky drawn far larger than the tools make, either way round, and a flower on it.
  struct Case {
    const char* label;
    Vector3 skyScale;
    bool shown;  // a sky whose size is no longer a number is left out
  };
  const Case cases[] = {
      {"fifty times", {50, 50, 1}, true},
      {"a hundred times, mirrored", {-100, 100, 1}, true},
      {"a million times", {1e6f, 1e6f, 1}, true},
      {"as far as a float goes", {3e38f, 3e38f, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<GODetails> records = {GODetails("Bench", {0, -3, 0}, Color::White(), 7, Vector3::One()),
                                            GODetails("Night", {0, 0, 5}, Color::White(), -100, c.skyScale)};
    const Image picture = SlotPicture::Draw(records);
    ASSERT_EQ(picture.width, SlotPicture::kWidth);
    ASSERT_EQ(picture.height, SlotPicture::kHeight);
    // Framed on the bench, with the night all around it: no bare sky is left.
    const uint8_t* corner = picture.At(SlotPicture::kWidth / 8, SlotPicture::kHeight / 8);
    EXPECT_EQ(corner[0] + corner[1] + corner[2] < 450, c.shown) << "the night fills the picture";
  }
}

TEST_F(SlotPictureTest, ASlotWhoseNumbersNoToolMakesHasNoPicture) {
  struct Case {
    const char* label;
    GODetails odd;
  };
  const Case cases[] = {
      {"far outside the meadow", GODetails("Bench", {1e7f, 0, 0}, Color::White(), 7, Vector3::One())},
      {"deep behind it", GODetails("Bench", {0, 0, -1e30f}, Color::White(), 7, Vector3::One())},
      {"grown beyond the tools", GODetails("Meadow", {0, 0, 0}, Color::White(), -100, {50, 50, 1})},
      {"shrunk beyond the tools, mirrored", GODetails("Bench", {0, 0, 0}, Color::White(), 7, {-1e9f, 1, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<GODetails> records = House();
    records.push_back(c.odd);
    SaveSlot(records);
    engine::LogCapture log;
    EXPECT_EQ(game::SlotStore::Read("Slot1").state, game::SlotStore::State::Damaged);
    EXPECT_EQ(SlotPicture::ForSlot("Slot1"), nullptr);
    EXPECT_FALSE(fs::exists(PictureFile()));
    EXPECT_TRUE(log.Contains("not a house the game made"));
  }
}

TEST_F(SlotPictureTest, AForgedPictureBesideTheSlotCostsNoMoreThanOneOfOurs) {
  SaveSlot(House());
  const std::string mark = SlotPicture::Fingerprint(*engine::FileAccess::ReadAllText(SlotFile()));
  const auto ours = SlotPicture::Draw(House()).EncodePng({{SlotPicture::kTextKey, mark}});
  ASSERT_TRUE(ours);
  const std::string png(ours->begin(), ours->end());
  // Chunks: length, type, data, CRC (the CRC is not checked before the length is).
  const auto chunk = [](const std::string& type, const std::string& data) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((data.size() >> shift) & 0xff);
    return out + type + data + "\0\0\0\0";
  };
  const size_t afterHeader = 8 + 25;
  struct Case {
    const char* label;
    std::function<void(const std::string&)> forge;
  };
  const Case cases[] = {
      {"a text chunk claiming 2 GB, in a file that large",
       [&](const std::string& path) {
         std::string head = png.substr(0, afterHeader) + "\x7f\xff\xff\xf0tEXt";
         ASSERT_TRUE(engine::FileAccess::WriteAllText(path, head));
         fs::resize_file(path, std::uintmax_t{2} << 30);  // sparse
       }},
      {"a chunk larger than its file",
       [&](const std::string& path) {
         ASSERT_TRUE(engine::FileAccess::WriteAllText(path, png.substr(0, afterHeader) + "\x7f\xff\xff\xf0zTXt" +
                                                                 png.substr(afterHeader)));
       }},
      {"many small chunks before the pixels",
       [&](const std::string& path) {
         std::string many;
         for (int i = 0; i < 20000; ++i) many += chunk("zzZz", "x");
         ASSERT_TRUE(engine::FileAccess::WriteAllText(path, png.substr(0, afterHeader) + many + png.substr(afterHeader)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(PictureFile());
    c.forge(PictureFile());
    engine::LogCapture log;
    const auto shown = SlotPicture::ForSlot("Slot1");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(log.Contains("drawn again"));
    EXPECT_EQ(PictureMark(), mark);  // replaced by a picture of ours
    EXPECT_LE(fs::file_size(PictureFile()), SlotPicture::kMaxBytes);
  }
}

}  // namespace

// Two pictures of one part on the same layer, order and depth: the game draws the later
// sibling over the earlier, and the slot picture lays them down the same way.
TEST_F(SlotPictureTest, PicturesTiedInDrawOrderAreLaidDownAsTheGameDrawsThem) {
  const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};
  engine::GameObject* pair = engine::Resources::NewTemplate("Door/Tied Pair", "Tied Pair");
  for (const Color colour : {kRed, kBlue}) {
    auto square = engine::GameObject::NewTemplateObject("Square");
    square->localScale = {40, 40, 1};
    auto* renderer = square->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::Load("UI/Blank");
    renderer->color = colour;
    pair->AdoptTemplateChild(std::move(square));
  }
  ASSERT_TRUE(pair->Child(1)->GetComponent<engine::SpriteRenderer>()->sprite);

  // The game: the last drawn of the copy's pictures is the blue one.
  engine::GameObject::Instantiate(*pair);
  std::vector<std::pair<engine::Renderer::SortKey, engine::SpriteRenderer*>> drawn;
  for (auto* r : engine::World::Current().FindObjectsOfType<engine::SpriteRenderer>())
    if (r->IsActiveAndEnabled()) drawn.emplace_back(r->Key(drawn.size()), r);
  ASSERT_EQ(drawn.size(), 2u);
  std::sort(drawn.begin(), drawn.end(),
            [](const auto& a, const auto& b) { return engine::Renderer::DrawsBefore(a.first, b.first); });
  EXPECT_EQ(drawn.back().second->color.b, 1.f);

  // The picture: the same, so no red shows.
  const Image picture = SlotPicture::Draw({GODetails("Tied Pair", {0, 0, 0}, Color::White(), 7, Vector3::One())});
  const auto pure = [](int channel) {
    return [channel](const uint8_t* p) {
      for (int i = 0; i < 3; ++i)
        if ((i == channel) != (p[i] > 230)) return false;
      return true;
    };
  };
  EXPECT_GT(Share(picture, pure(2)), 0.01);
  EXPECT_EQ(Share(picture, pure(0)), 0.0);
}
