// Checks the shipped content the game loads: catalogues, templates, sprite sidecars, palette,
// tile pictures, paint layers and icons. Reads only the asset tree (ZORVANTA_ASSET_DIR); the
// engine is used only to decode pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Image.h"

#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using testing_support::kAssets;

// Base templates name one of these as their type, and wall, roof and foundation files start with
// one. The array size must match the list: a missing name would leave an empty string, which
// startsWithStyle accepts as a prefix of everything.
const std::array<std::string, 9> kStyles{"Bungalow", "Cottage",     "Duplex",   "Townhouse", "TwoStory",
                                         "Barn",     "Gingerbread", "Japanese", "Patisserie"};

// A file that cannot be opened is recorded as a failure but does not stop the test. Malformed text
// gives a discarded value instead of an exception, and is_object() is false for it, so callers can
// assert on that.
json load(const fs::path& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// A reference is a path below the assets without an extension: "Roof/Barn_Roof_Metal" needs both
// its .png and its .sprite.json.
bool hasSprite(const std::string& ref) {
  return fs::is_regular_file(kAssets / (ref + ".png")) && fs::is_regular_file(kAssets / (ref + ".sprite.json"));
}

bool hasTemplate(const std::string& ref) { return fs::is_regular_file(kAssets / (ref + ".template.json")); }

// Searches subfolders too, in no particular order.
std::vector<fs::path> filesEndingWith(const fs::path& dir, const std::string& suffix) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // The length test comes first, because the subtraction would wrap around for a name shorter
    // than the suffix. It also leaves out a file named by the suffix alone.
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(e.path());
  }
  return out;
}

// The name must end with the suffix, as the results of filesEndingWith do. It takes off the whole
// double extension, where path::stem() would turn "Barn Base.template.json" into "Barn
// Base.template".
std::string stem(const fs::path& p, const std::string& suffix) {
  const std::string name = p.filename().string();
  return name.substr(0, name.size() - suffix.size());
}

bool startsWithStyle(const std::string& name) {
  // rfind with position 0 can match only at the very start, so this is a prefix test that does not
  // search the rest of the name.
  return std::any_of(kStyles.begin(), kStyles.end(), [&](const std::string& s) { return name.rfind(s, 0) == 0; });
}

// the node's array under `key`, by reference (json::value would hand back a copy)
const json& list(const json& node, const char* key) {
  // Static, so the returned reference stays valid after the call. A missing key, a value that is
  // not an array and a node that is not an object all read as no entries.
  static const json empty = json::array();
  const auto it = node.find(key);
  return it != node.end() && it->is_array() ? *it : empty;
}

// Looks at direct children only and returns the first match, or nullptr. The pointer leads into
// the node, so the loaded document must outlive it.
const json* childTagged(const json& node, const std::string& tag) {
  for (const auto& c : list(node, "children"))
    if (c.value("tag", std::string("Untagged")) == tag) return &c;
  return nullptr;
}

const json* component(const json& node, const std::string& type) {
  for (const auto& c : list(node, "components"))
    if (c.value("$type", std::string()) == type) return &c;
  return nullptr;
}

struct CatalogueCase {
  std::string file;
  bool templates;  // template categories spawn a template of each entry's name
};

const std::vector<CatalogueCase> kCatalogues{
    {"Base", true},  {"BaseTutorial", true}, {"Background", true}, {"Foundation", false}, {"Walls", false},
    {"Roof", false}, {"Door", true},         {"Window", true},     {"Garden", false},
};

}  // namespace

TEST(Content, CatalogueEntriesHavePicturesAndTemplates) {
  for (const auto& c : kCatalogues) {
    SCOPED_TRACE(c.file);
    const json cat = load(kAssets / "Catalogues" / (c.file + ".json"));
    ASSERT_TRUE(cat.is_object());
    // The two kinds of catalogue exclude each other: spriteObject is null where entries spawn
    // their own template, and set where they do not.
    EXPECT_EQ(cat["spriteObject"].is_null(), c.templates);
    // An empty catalogue would pass the loop below without checking a thing.
    ASSERT_FALSE(cat["categoryType"].empty());
    for (const auto& e : cat["categoryType"]) {
      const std::string ref = e["objectSprite"];
      SCOPED_TRACE(ref);
      EXPECT_TRUE(hasSprite(ref));
      if (c.templates) {
        EXPECT_TRUE(hasTemplate(ref));
      }
    }
  }
}

TEST(Content, TutorialOffersOnlyTheBungalow) {
  const json cat = load(kAssets / "Catalogues" / "BaseTutorial.json");
  ASSERT_EQ(cat["categoryType"].size(), 1u);
  EXPECT_EQ(cat["categoryType"][0]["objectSprite"], "Base/Bungalow Base");
}

TEST(Content, BaseTemplatesCarryAnchorsAndTheirStyle) {
  const auto bases = filesEndingWith(kAssets / "Base", ".template.json");
  ASSERT_FALSE(bases.empty());
  for (const auto& path : bases) {
    const std::string name = stem(path, ".template.json");
    SCOPED_TRACE(name);
    const json t = load(path);
    EXPECT_NE(childTagged(t, "WallBase"), nullptr);
    EXPECT_NE(childTagged(t, "RoofBase"), nullptr);
    EXPECT_NE(component(t, "PolygonCollider2D"), nullptr);
    const json* house = component(t, "HouseEnum");
    // Stops before the pointer is used; the checks above only record a failure and go on.
    ASSERT_NE(house, nullptr);
    const std::string type = (*house)["type"];
    // The file name has to contain the type, as "Bungalow Base" contains "Bungalow", and the type
    // has to be a known style.
    EXPECT_NE(name.find(type), std::string::npos);
    EXPECT_NE(std::find(kStyles.begin(), kStyles.end(), type), kStyles.end());
  }
}

TEST(Content, SnappingPartsAreNamedAfterAStyle) {
  for (const std::string folder : {"Walls", "Roof", "Foundation"}) {
    for (const auto& path : filesEndingWith(kAssets / folder, ".sprite.json")) {
      const std::string name = stem(path, ".sprite.json");
      EXPECT_TRUE(startsWithStyle(name)) << folder << "/" << name;
    }
  }
}

TEST(Content, RequiredPartsExist) {
  // The door is in both lists because a template category needs a picture for its tile as well as
  // a template to spawn.
  std::vector<std::string> sprites{"Door/Door_Rectangle_Plain_1"};
  std::vector<std::string> templates{"Door/Door_Rectangle_Plain_1"};
  for (const auto& s : kStyles) {
    templates.push_back("Base/" + s + " Base");
    sprites.push_back("Base/" + s + " Base");
    sprites.push_back("Walls/" + s + "_Plain_Zorvanta_20221003");
    sprites.push_back("Roof/" + s + "_Roof_Metal");
  }
  // Only these five styles have foundations here. With 25 of them, three sprites for each of the
  // nine styles and the door, 53 sprites are required.
  for (const std::string s : {"Bungalow", "Cottage", "Duplex", "Townhouse", "TwoStory"})
    for (const std::string m : {"Cobblestone", "Log", "Tudor", "Wood", "Brick"})
      sprites.push_back("Foundation/" + s + "_Sidings_" + m);
  for (const auto& ref : sprites) EXPECT_TRUE(hasSprite(ref)) << ref;
  for (const auto& ref : templates) EXPECT_TRUE(hasTemplate(ref)) << ref;
}

TEST(Content, PaletteHasPureWhiteAndManyColours) {
  const json pal = load(kAssets / "Catalogues" / "Palette.json");
  const auto& colours = pal["objectColour"];
  EXPECT_GE(colours.size(), 16u);
  int whites = 0;
  for (const auto& c : colours) {
    const std::vector<double> v = c["colour"];
    ASSERT_EQ(v.size(), 4u);
    // Exact comparison is sound because 1 is stored exactly. Alpha counts too, so a
    // half-transparent white is not the white swatch and fails the limit below.
    const bool white = v == std::vector<double>{1, 1, 1, 1};
    whites += white;
    // the others must read as a colour next to the white swatch
    if (!white) {
      // One channel clearly below full is enough: {1, 1, 0.5} passes, while a near-white {0.95,
      // 0.95, 0.95} does not.
      EXPECT_LT(std::min({v[0], v[1], v[2]}), 0.9) << c.dump();
    }
  }
  EXPECT_EQ(whites, 1);
}

TEST(Content, SidecarsAreWellFormed) {
  const auto sidecars = filesEndingWith(kAssets, ".sprite.json");
  ASSERT_FALSE(sidecars.empty());
  for (const auto& path : sidecars) {
    SCOPED_TRACE(path.string());
    const json s = load(path);
    ASSERT_TRUE(s.is_object());
    // The default of 0 makes a missing value fail just like a bad one.
    EXPECT_GT(s.value("pixelsPerUnit", 0.0), 0.0);
    ASSERT_EQ(s["pivot"].size(), 2u);
    for (double v : s["pivot"]) {
      EXPECT_GE(v, 0.0);
      EXPECT_LE(v, 1.0);
    }
    // The shape is optional, but an outline that is given needs at least three points to enclose
    // an area.
    for (const auto& outline : list(s, "physicsShape")) {
      EXPECT_GE(outline.size(), 3u);
      for (const auto& pt : outline) EXPECT_EQ(pt.size(), 2u);
    }
    const fs::path png = path.parent_path() / (stem(path, ".sprite.json") + ".png");
    EXPECT_TRUE(fs::is_regular_file(png));
  }
}

TEST(Content, TemplateSpritesExist) {
  const auto templates = filesEndingWith(kAssets, ".template.json");
  ASSERT_FALSE(templates.empty());
  // Held in a std::function so that the lambda can call itself, which takes the check to children
  // at any depth.
  std::function<void(const json&)> walk = [&](const json& node) {
    for (const auto& c : list(node, "components")) {
      if (c.contains("sprite")) {
        EXPECT_TRUE(hasSprite(c["sprite"])) << c["sprite"];
      }
    }
    for (const auto& ch : list(node, "children")) walk(ch);
  };
  for (const auto& path : templates) {
    SCOPED_TRACE(path.string());
    walk(load(path));
  }
}

TEST(Content, PickedPartsAppearAwayFromEveryAnchor) {
  // a freshly picked wall, roof, door, window or garden piece must not snap before the child drags it
  const json baseCat = load(kAssets / "Catalogues" / "Base.json");
  // Anchor positions in a template are relative to the base, so the place where a picked base
  // appears is added to compare them with the other catalogues' positions.
  const double bx = baseCat["position"][0], by = baseCat["position"][1];
  std::vector<std::array<double, 2>> anchors;
  for (const auto& path : filesEndingWith(kAssets / "Base", ".template.json")) {
    const json t = load(path);
    for (const std::string tag : {"WallBase", "RoofBase"})
      if (const json* a = childTagged(t, tag))
        anchors.push_back({bx + (*a)["position"][0].get<double>(), by + (*a)["position"][1].get<double>()});
  }
  ASSERT_FALSE(anchors.empty());
  for (const std::string file : {"Walls", "Roof", "Door", "Window", "Garden"}) {
    const json cat = load(kAssets / "Catalogues" / (file + ".json"));
    const double x = cat["position"][0], y = cat["position"][1];
    // Every part is held against the anchors of every base template, since any base may be
    // standing there. An anchor 3 across and 2 up from a part is about 3.6 away and passes; 3
    // across and 1 up is about 3.2 and fails.
    for (const auto& a : anchors) EXPECT_GE(std::hypot(x - a[0], y - a[1]), 3.5) << file;
  }
}

namespace {

std::vector<std::string> catalogueRefs(const std::string& file) {
    const json cat = load(kAssets / "Catalogues" / (file + ".json"));
    std::vector<std::string> refs;
    for (const auto& e : list(cat, "categoryType")) refs.push_back(e["objectSprite"].get<std::string>());
    // Callers loop over the result, so an empty catalogue is reported here instead of passing
    // unnoticed.
    EXPECT_FALSE(refs.empty()) << file;
    return refs;
}

engine::Image picture(const fs::path& path) {
    auto image = engine::Image::LoadPng(path.string());
    EXPECT_TRUE(image) << path;
    // A picture that does not load has already failed the test; the empty image lets the caller go
    // on or stop by its size.
    return image ? *image : engine::Image{};
}

// The share of a picture that shows on a tile: opaque and clearly unlike the tile's own colour.
double visibleOnTile(const engine::Image& image) {
    const int tile[3] = {0xf5, 0xf1, 0xfb};  // the inside of PictureButtonFrame
    size_t seen = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            int diff = 0;
            // The largest difference in one channel decides. Pure white differs by 10, 14 and 4,
            // so it counts as unseen; a grey of 220 differs by 25, 21 and 31, so it is seen.
            for (int k = 0; k < 3; ++k) diff = std::max(diff, std::abs(p[k] - tile[k]));
            seen += p[3] >= 128 && diff >= 24;
        }
    // An empty image would divide zero by zero.
    return image.Empty() ? 0 : static_cast<double>(seen) / (static_cast<double>(image.width) * image.height);
}

}  // namespace

TEST(Content, EveryCataloguePictureHasATilePictureThatReads) {
    for (const std::string cat : {"Base", "Background", "Foundation", "Walls", "Roof", "Door", "Window", "Garden"}) {
        for (const std::string& ref : catalogueRefs(cat)) {
            SCOPED_TRACE(ref);
            const fs::path thumb = kAssets / (ref + ".thumb.png");
            ASSERT_TRUE(fs::is_regular_file(thumb));
            const engine::Image image = picture(thumb);
            const int longSide = std::max(image.width, image.height), shortSide = std::min(image.width, image.height);
            // about the largest tile on a tablet, and small in memory
            EXPECT_GE(longSide, 160);
            EXPECT_LE(longSide, 256);
            // a pale outline on a pale tile is as good as nothing
            EXPECT_GE(visibleOnTile(image), 0.2);
            // walls and foundations are long strips: their tiles stay nearly square (a wall under
            // its faded roof, a foundation close up)
            if (cat == "Walls" || cat == "Foundation") {
                // Whole-number arithmetic: a long side of 256 asks for at least 192, and one of
                // 250 for 187.
                EXPECT_GE(shortSide, longSide * 3 / 4);
            }
        }
    }
}

TEST(Content, PaintedPartsHaveAPaintLayerOfTheirSize) {
    // Every picture a part is drawn with and that takes the chosen colour: the sprite parts, and
    // the templates' own pictures and their "Colored" children.
    std::vector<std::string> painted;
    for (const std::string cat : {"Foundation", "Walls", "Roof", "Garden"})
        for (const std::string& ref : catalogueRefs(cat)) painted.push_back(ref);
    for (const std::string cat : {"Door", "Window"})
        for (const std::string& ref : catalogueRefs(cat)) {
            // Doors and windows are drawn from their template, so the sprites come from its
            // SpriteRenderer components and not from the catalogue reference.
            const json t = load(kAssets / (ref + ".template.json"));
            painted.push_back((*component(t, "SpriteRenderer"))["sprite"]);
            for (const auto& child : list(t, "children"))
                if (child.value("tag", std::string()) == "Colored")
                    painted.push_back((*component(child, "SpriteRenderer"))["sprite"]);
        }
    ASSERT_FALSE(painted.empty());
    for (const std::string& ref : painted) {
        SCOPED_TRACE(ref);
        // A sidecar without the flag reads as false and fails, even if the paint layer lies beside
        // the picture.
        EXPECT_EQ(load(kAssets / (ref + ".sprite.json")).value("paint", false), true);
        const engine::Image drawn = picture(kAssets / (ref + ".png"));
        const engine::Image layer = picture(kAssets / (ref + ".paint.png"));
        // The loop reads both pictures at the same coordinates, so different sizes must stop the
        // test first.
        ASSERT_EQ(layer.width, drawn.width);
        ASSERT_EQ(layer.height, drawn.height);
        // paint only where there is picture, and on a fair part of it
        size_t paint = 0, stray = 0, solid = 0;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x) {
                // Half opacity decides what counts as paint and as picture. Paint is stray only
                // where the picture is nearly clear, below 16, so paint over a soft edge between
                // the two limits is allowed.
                const bool isPaint = layer.At(x, y)[3] >= 128, isPicture = drawn.At(x, y)[3] >= 128;
                paint += isPaint;
                solid += isPicture;
                stray += isPaint && drawn.At(x, y)[3] < 16;
            }
        EXPECT_EQ(stray, 0u);
        // Multiplying avoids a fraction: 5000 solid pixels need at least 500 painted ones.
        EXPECT_GE(paint * 10, solid) << "less than a tenth of the part takes the colour";
    }
}

TEST(Content, CategoryIconsAreDistinct) {
    // Compare the white glyphs, cell by cell: two icons that differ in only a few cells (two
    // brick grids on brown discs) look alike to a child who cannot read their names.
    constexpr int kCells = 12;
    const std::vector<std::string> icons{"IconBase", "IconBackground", "IconFoundation", "IconWall",
                                         "IconRoof", "IconDoor",       "IconWindow",     "IconGarden"};
    std::vector<std::vector<double>> glyphs;
    for (const auto& name : icons) {
        const engine::Image image = picture(kAssets / "UI" / (name + ".png"));
        ASSERT_FALSE(image.Empty()) << name;
        // One entry for each cell of a 12 by 12 grid, row after row. It first counts white pixels
        // and then becomes the share of the cell they fill.
        std::vector<double> cover(kCells * kCells, 0);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // The glyph is what is nearly white in all three channels and at least half
                // opaque; the coloured disc is ignored. Division must round down to a row before
                // the row is multiplied: in a 240 by 240 icon, the pixel at x 130, y 50 is in row
                // 2, column 6, entry 30.
                const uint8_t* p = image.At(x, y);
                if (p[0] >= 230 && p[1] >= 230 && p[2] >= 230 && p[3] >= 128)
                    cover[static_cast<size_t>(y * kCells / image.height * kCells + x * kCells / image.width)] += 1;
            }
        // Dividing by the average number of pixels in a cell makes icons of different sizes
        // comparable.
        const double cell = static_cast<double>(image.width) * image.height / (kCells * kCells);
        for (double& c : cover) c /= cell;
        glyphs.push_back(cover);
    }
    // The inner loop starts after a, so each of the 28 pairs is compared once and no icon with
    // itself.
    for (size_t a = 0; a < icons.size(); ++a)
        for (size_t b = a + 1; b < icons.size(); ++b) {
            double diff = 0;
            for (size_t i = 0; i < glyphs[a].size(); ++i) diff += std::abs(glyphs[a][i] - glyphs[b][i]);
            // This is the mean difference over 144 cells. Ten cells that change from empty to full
            // give about 0.069 and fail, eleven give about 0.076 and pass.
            EXPECT_GE(diff / glyphs[a].size(), 0.07) << icons[a] << " and " << icons[b] << " look alike";
        }
}
