// Checks the shipped content the game loads: catalogues, templates, sprite sidecars and palette.
// Reads only the asset tree (ZORVANTA_ASSET_DIR); no engine code.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kAssets{ZORVANTA_ASSET_DIR};

const std::array<std::string, 9> kStyles{"Bungalow", "Cottage",     "Duplex",   "Townhouse", "TwoStory",
                                         "Barn",     "Gingerbread", "Japanese", "Patisserie"};

json load(const fs::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

bool hasSprite(const std::string& ref) {
    return fs::is_regular_file(kAssets / (ref + ".png")) && fs::is_regular_file(kAssets / (ref + ".sprite.json"));
}

bool hasTemplate(const std::string& ref) { return fs::is_regular_file(kAssets / (ref + ".template.json")); }

std::vector<fs::path> filesEndingWith(const fs::path& dir, const std::string& suffix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.path());
    }
    return out;
}

std::string stem(const fs::path& p, const std::string& suffix) {
    const std::string name = p.filename().string();
    return name.substr(0, name.size() - suffix.size());
}

bool startsWithStyle(const std::string& name) {
    return std::any_of(kStyles.begin(), kStyles.end(), [&](const std::string& s) { return name.rfind(s, 0) == 0; });
}

// the node's array under `key`, by reference (json::value would hand back a copy)
const json& list(const json& node, const char* key) {
    static const json empty = json::array();
    const auto it = node.find(key);
    return it != node.end() && it->is_array() ? *it : empty;
}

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
    {"Base", true},     {"BaseTutorial", true}, {"Background", true}, {"Foundation", false}, {"Walls", false},
    {"Roof", false},    {"Door", true},         {"Window", true},     {"Garden", false},
};

}  // namespace

TEST(Content, CatalogueEntriesHavePicturesAndTemplates) {
    for (const auto& c : kCatalogues) {
        SCOPED_TRACE(c.file);
        const json cat = load(kAssets / "Catalogues" / (c.file + ".json"));
        ASSERT_TRUE(cat.is_object());
        EXPECT_EQ(cat["spriteObject"].is_null(), c.templates);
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
        ASSERT_NE(house, nullptr);
        const std::string type = (*house)["type"];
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
    std::vector<std::string> sprites{"Door/Door_Rectangle_Plain_1"};
    std::vector<std::string> templates{"Door/Door_Rectangle_Plain_1"};
    for (const auto& s : kStyles) {
        templates.push_back("Base/" + s + " Base");
        sprites.push_back("Base/" + s + " Base");
        sprites.push_back("Walls/" + s + "_Plain_Zorvanta_20221003");
        sprites.push_back("Roof/" + s + "_Roof_Metal");
    }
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
        const bool white = v == std::vector<double>{1, 1, 1, 1};
        whites += white;
        // the others must read as a colour next to the white swatch
        if (!white) {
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
        EXPECT_GT(s.value("pixelsPerUnit", 0.0), 0.0);
        ASSERT_EQ(s["pivot"].size(), 2u);
        for (double v : s["pivot"]) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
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
        for (const auto& a : anchors) EXPECT_GE(std::hypot(x - a[0], y - a[1]), 3.5) << file;
    }
}
