// The panel builders and the part spawner, on small code-made templates and a
// resource folder of our own (so the physics shapes are known exactly).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/build/Instantiator.h"
#include "game/build/Subscriber.h"
#include "tests/game/build/BuildFixture.h"

namespace build_test {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Path2D;
using engine::Resources;
using engine::ui::Image;
using game::CategoryObjectData;
using game::ColorObjectData;

// Tests the builders of picture buttons and colour swatches and the spawner of parts on templates
// and pictures made here. The set-up writes two PNG files and a shape file into a folder of the
// test's own, points the resource root at it, registers the templates and builds a scene with an
// area, a panel, a spawner and a subscriber. Holder makes a button through the real panel builder,
// and Spawn passes its holder to the spawner, so most spawn tests start from a button as the game
// would build it.
constexpr const char* kFolder = "BuildTestShapes";
// Differs from every layer passed in the tests below, so a template part that took the layer would
// be noticed.
constexpr int kTemplateOrder = 5;

// The picture "Three" has three authored shapes; "Blank" is fully transparent,
// so nothing can be traced from it.
const std::vector<Path2D> kThreeShapes = {
    {{-2, -1}, {-1, -1}, {-1, 0}, {-2, 0}},
    {{0, 0}, {1, 0}, {0.5f, 1}},
    {{1.5f, -0.5f}, {2.5f, -0.5f}, {2.5f, 0.5f}, {1.5f, 0.5f}},
};

// Writes an 8 by 8 picture of one alpha value. With 255 it is solid white, and with 0 it has no
// visible pixel to trace a shape from.
void WritePng(const std::string& file, uint8_t alpha) {
  engine::Image image;
  image.width = 8;
  image.height = 8;
  image.channels = 4;
  image.pixels.assign(8 * 8 * 4, 255);
  // Four bytes make a pixel and the fourth is alpha, so the loop starts at 3 and touches bytes 3,
  // 7, 11 up to 255.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = alpha;
  auto bytes = image.EncodePng();
  ASSERT_TRUE(bytes.has_value());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                              static_cast<std::streamsize>(bytes->size()));
}

class InstantiatorTest : public BuildTest {
 public:
  void SetUp() override {
    BuildTest::SetUp();
    // The resource root is shared by the whole program, so it is kept here and put back in
    // TearDown for the tests that follow.
    savedRoot = Resources::Root();
    const std::string assets = root + "/assets";
    fs::create_directories(assets + "/" + kFolder);
    const std::string folder = assets + "/" + kFolder + "/";
    WritePng(folder + "Three.png", 255);
    // Builds the shape file by hand. The first shape starts as [[-2.000000, -1.000000],
    // [-1.000000, -1.000000]: the separator is left out before the first shape and the first
    // point. The coordinates are whole or half numbers, so six decimals write them exactly and the
    // tests get the same floats back.
    std::string shapes = "{\"physicsShape\": [";
    for (size_t i = 0; i < kThreeShapes.size(); ++i) {
      shapes += i ? ", [" : "[";
      for (size_t j = 0; j < kThreeShapes[i].size(); ++j)
        shapes += (j ? ", [" : "[") + std::to_string(kThreeShapes[i][j].x) + ", " +
                  std::to_string(kThreeShapes[i][j].y) + "]";
      shapes += "]";
    }
    std::ofstream(folder + "Three.sprite.json") << shapes << "]}";
    WritePng(folder + "Blank.png", 0);
    // Must come before anything is looked up by path, because the folder written above exists only
    // under this root.
    Resources::SetRoot(assets);

    MakeTemplates();
    Scene([&] {
      area = GameObject::Create("Building");
      area->tag = "GameScene";
      panel = GameObject::Create("Panel");
      auto* controllers = GameObject::Create("Controllers");
      spawner = controllers->AddComponent<game::Instantiator>();
      subscriber = controllers->AddComponent<game::Subscriber>();
    });
  }
  void TearDown() override {
    BuildTest::TearDown();
    Resources::SetRoot(savedRoot);
  }

  void MakeTemplates() {
    // A picture button whose root has an image of its own, so a builder that
    // takes the wrong object as the holder shows.
    button = Resources::NewTemplate("BuildTest/Button", "Button");
    button->AddComponent<Image>();
    GameObject::Create("Holder", button)->AddComponent<Image>();

    marker = Resources::NewTemplate("BuildTest/Marker", "Marker");
    marker->tag = "Picker";

    // The generic sprite part starts with a picture of two shapes: a spawner
    // that forgot to rebuild the collider would keep them.
    GameObject* part = Resources::NewTemplate("BuildTest/Part", "Part");
    auto stale = Picture("Stale");
    // Two old shapes, while "Three" has three and "Blank" none, so leftover paths give a wrong
    // count in either case.
    stale->SetPhysicsShape({{{-9, -9}, {9, -9}, {9, 9}}, {{-1, -1}, {1, -1}, {1, 1}}});
    part->AddComponent<engine::SpriteRenderer>()->sprite = stale;

    // Registered under the same folder name that Spawn passes on, so a holder named "Lamp" leads
    // to this template.
    GameObject* lamp = Resources::NewTemplate(std::string(kFolder) + "/Lamp", "Lamp");
    // Far from the spawn point, so a template part that kept its own position would fail the
    // position check.
    lamp->localPosition = {9, 9, 9};
    lamp->AddComponent<engine::SpriteRenderer>()->sortingOrder = kTemplateOrder;

    swatch = Resources::NewTemplate("BuildTest/Swatch", "Swatch");
    GameObject::Create("Paint", swatch)->AddComponent<Image>();
    whiteMarker = Resources::NewTemplate("BuildTest/WhiteMarker", "White Marker");

    catalogue.spriteObject = part;
    catalogue.spriteCategoryButton = button;
    catalogue.currentPick = marker;
    // The z of 0 differs from the -2.5 that Spawn passes by default, which shows whether the depth
    // comes from the argument or from the catalogue.
    catalogue.position = {-6, -2.6f, 0};
  }

  /// A button of `name` in the panel, as the panel builder makes it; its holder.
  GameObject* Holder(const std::string& name) {
    // Works on a copy, so the shared catalogue keeps its empty list and a test can add its own
    // entries.
    CategoryObjectData one = catalogue;
    one.categoryType = {{game::ContentType::Default, Picture(name)}};
    spawner->CreateSelection(one, button, panel, false);
    // A new button is added at the end of the panel, so the last child is the one just made and
    // its first child is the holder. Earlier buttons stay, and the method can be called many times
    // in one test.
    return panel->Child(panel->ChildCount() - 1)->Child(0);
  }

  // By default the part is a prop, which leaves no marker, on layer 0 at depth -2.5. A test passes
  // only what it is about.
  GameObject* Spawn(GameObject* holder, bool isTemplate, bool isProp = true, int layer = 0, float z = -2.5f) {
    return spawner->CreateObjectFromSelection(subscriber, catalogue, kFolder, area, holder, "Wall", layer, isTemplate,
                                              isProp, z);
  }

  std::string savedRoot;
  GameObject* button = nullptr;
  GameObject* marker = nullptr;
  GameObject* swatch = nullptr;
  GameObject* whiteMarker = nullptr;
  CategoryObjectData catalogue;
  GameObject* area = nullptr;
  GameObject* panel = nullptr;
  game::Instantiator* spawner = nullptr;
  game::Subscriber* subscriber = nullptr;
};

// Picture buttons --------------------------------------------------------------------------

struct SelectionCase {
  const char* label;
  std::vector<std::string> names;
  // True when the button's root holds the picture itself; false when its first child does.
  bool isSingle;
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.label; }

class SelectionTest : public InstantiatorTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, OneButtonPerEntryInCatalogueOrderNamedAfterItsPicture) {
  const SelectionCase& c = GetParam();
  CategoryObjectData data = catalogue;
  for (const auto& name : c.names) data.categoryType.push_back({game::ContentType::Default, Picture(name)});

  spawner->CreateSelection(data, button, panel, c.isSingle);

  // Also covers the empty catalogue: no entries, so no buttons.
  ASSERT_EQ(panel->ChildCount(), c.names.size());
  for (size_t i = 0; i < c.names.size(); ++i) {
    GameObject* root = panel->Child(i);
    GameObject* holder = c.isSingle ? root : root->Child(0);
    EXPECT_EQ(root->name, c.names[i]);
    EXPECT_EQ(holder->name, c.names[i]);
    auto* image = holder->GetComponent<Image>();
    // Compares the sprite pointers, so an equal copy would not do. These entries have no
    // thumbnail, which is why the full picture is expected.
    EXPECT_EQ(image->sprite, data.categoryType[i].objectSprite);
    EXPECT_TRUE(image->preserveAspect);
    // The object that is not the holder is left as the template made it.
    if (c.isSingle) {
      EXPECT_EQ(root->Child(0)->name, "Holder");
      EXPECT_EQ(root->Child(0)->GetComponent<Image>()->sprite, nullptr);
    } else {
      EXPECT_EQ(root->GetComponent<Image>()->sprite, nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, SelectionTest,
    ::testing::Values(SelectionCase{"Empty", {}, false}, SelectionCase{"One", {"Cottage_Roof_Red"}, false},
                      SelectionCase{"ThreeUnsorted", {"Roof_C", "Roof_A", "Roof_B"}, false},
                      SelectionCase{"ThreeOnTheirOwnHolders", {"Roof_C", "Roof_A", "Roof_B"}, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(InstantiatorTest, APanelShowsTheThumbnailWhereThereIsOneAndSpawnsTheFullPicture) {
  const std::string assets = Resources::Root();
  fs::create_directories(assets + "/Catalogues");
  // Written before the catalogue is loaded, since loading is when the thumbnail is looked for.
  // "Blank" gets none, so its button must fall back to the full picture.
  WritePng(assets + "/" + kFolder + "/Three.thumb.png", 255);
  std::ofstream(assets + "/Catalogues/Thumbs.json")
      << R"({"categoryType": [{"objectSprite": "BuildTestShapes/Three"}, {"objectSprite": "BuildTestShapes/Blank"}]})";
  auto data = CategoryObjectData::Load("Thumbs");
  ASSERT_EQ(data->categoryType.size(), 2u);
  ASSERT_TRUE(data->categoryType[0].thumbnail);
  EXPECT_EQ(data->categoryType[0].thumbnail->path, "BuildTestShapes/Three.thumb");
  EXPECT_FALSE(data->categoryType[1].thumbnail);

  spawner->CreateSelection(*data, button, panel, false);
  ASSERT_EQ(panel->ChildCount(), 2u);
  GameObject* three = panel->Child(0)->Child(0);
  EXPECT_EQ(three->name, "Three");
  EXPECT_EQ(three->GetComponent<Image>()->sprite, data->categoryType[0].thumbnail);
  EXPECT_EQ(panel->Child(1)->Child(0)->GetComponent<Image>()->sprite, data->categoryType[1].objectSprite);

  GameObject* part = Spawn(three, false);
  ASSERT_NE(part, nullptr);
  // The button showed the thumbnail, but the part must carry the full picture, so the spawner
  // can't simply copy the button's image.
  EXPECT_EQ(part->GetComponent<engine::SpriteRenderer>()->sprite, data->categoryType[0].objectSprite);
}

// Swatches ---------------------------------------------------------------------------------

TEST_F(InstantiatorTest, OnlyWhiteSwatchesGetTheWhiteMarker) {
  struct Case {
    const char* label;
    Color colour;
    bool marked;
  };
  // The limits of the white test. One colour step is 254/255, about 0.9961, so it is off by 0.0039
  // and gets no marker, while 1 - 1e-6 is float noise and does. Alpha counts like the other
  // channels. White comes first and last, so a marker given only once would be caught.
  const Case cases[] = {
      {"white", {1, 1, 1, 1}, true},
      {"red", {1, 0, 0, 1}, false},
      {"half-transparent white", {1, 1, 1, 0.5f}, false},
      {"one step off white in red", {254.f / 255.f, 1, 1, 1}, false},
      {"one step off white in alpha", {1, 1, 1, 254.f / 255.f}, false},
      {"white within float noise", {1, 1, 1 - 1e-6f, 1}, true},
      {"white again", {1, 1, 1, 1}, true},
  };
  ColorObjectData palette;
  palette.colorButton = swatch;
  for (const Case& c : cases) palette.objectColour.push_back({c.colour});

  spawner->CreateColorSelection(palette, panel, whiteMarker);

  ASSERT_EQ(panel->ChildCount(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].label);
    GameObject* root = panel->Child(i);
    ASSERT_EQ(root->ChildCount(), 1u);  // the marker goes onto the paint, not the root
    GameObject* paint = root->Child(0);
    const Color shown = paint->GetComponent<Image>()->color;
    // Compared exactly: the swatch shows the palette's colour as given, even for the entry with
    // float noise.
    EXPECT_EQ(shown.r, cases[i].colour.r);
    EXPECT_EQ(shown.g, cases[i].colour.g);
    EXPECT_EQ(shown.b, cases[i].colour.b);
    EXPECT_EQ(shown.a, cases[i].colour.a);
    ASSERT_EQ(paint->ChildCount(), cases[i].marked ? 1u : 0u);
    if (cases[i].marked) {
      EXPECT_EQ(paint->Child(0)->name, "White Marker");
    }
  }
}

// Spawning ---------------------------------------------------------------------------------

class SpawnKindTest : public InstantiatorTest, public ::testing::WithParamInterface<bool> {};

// Each name exists for one kind only: "Lamp" is a registered template and "Three" is a picture
// file. Looking in the wrong place would find nothing.
std::string PictureOf(bool isTemplate) { return isTemplate ? "Lamp" : "Three"; }

TEST_P(SpawnKindTest, MarkerGoesOnThePressedButtonBeforeThePart) {
  GameObject* holder = Holder(PictureOf(GetParam()));
  // The marker belongs on the button's root, and the holder is one level below it, hence the
  // parent.
  GameObject* pressed = holder->Parent();
  GameObject* part = Spawn(holder, GetParam(), /*isProp=*/false);
  ASSERT_NE(part, nullptr);

  auto markers = world().FindGameObjectsWithTag("Picker");
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0]->Parent(), pressed);
  EXPECT_EQ(markers[0]->name, PictureOf(GetParam()) + "_picker");
  EXPECT_EQ(subscriber->CurrentPick(), markers[0]);
}

TEST_P(SpawnKindTest, PropMakesNoMarkerAndKeepsTheCurrentPick) {
  // Carries no "Picker" tag, so the tag search further down stays empty unless the spawner adds a
  // marker of its own.
  GameObject* earlier = GameObject::Create("Earlier Marker");
  subscriber->SetCurrentPick(earlier);
  GameObject* holder = Holder(PictureOf(GetParam()));
  const size_t before = holder->Parent()->ChildCount();

  ASSERT_NE(Spawn(holder, GetParam(), /*isProp=*/true), nullptr);

  EXPECT_EQ(holder->Parent()->ChildCount(), before);
  EXPECT_TRUE(world().FindGameObjectsWithTag("Picker").empty());
  // A prop must not clear or replace the pick that an earlier press has set.
  EXPECT_EQ(subscriber->CurrentPick(), earlier);
}

TEST_P(SpawnKindTest, PartAppearsAtTheSpawnPointWhereverTheBuildingAreaIs) {
  struct Place {
    const char* label;
    Vector3 position;
    float angle;
    Vector3 scale;
  };
  // The spawn point is in world space. In the last place the area is turned by 30 degrees and
  // scaled by 2, so a part placed in local coordinates would land elsewhere and tilted.
  const Place places[] = {
      {"at the origin", {0, 0, 0}, 0, {1, 1, 1}},
      {"moved", {5, -2, 3}, 0, {1, 1, 1}},
      {"moved, turned and scaled", {5, -2, 3}, 30, {2, 2, 1}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.label);
    area->localPosition = place.position;
    area->localAngle = place.angle;
    area->localScale = place.scale;
    GameObject* holder = Holder(PictureOf(GetParam()));
    GameObject* part = Spawn(holder, GetParam(), true, 0, -2.5f);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Parent(), area);
    EXPECT_EQ(part->name, holder->name);
    EXPECT_EQ(part->tag, "Wall");
    // The x and y are the catalogue's and z is the argument, the same for all three places.
    ExpectAt(part, {-6, -2.6f, -2.5f});
    // The part must stand upright in the world even under the turned area, so its own angle has to
    // cancel the 30 degrees. Full turns are ignored.
    EXPECT_NEAR(std::remainder(part->Angle(), 360.f), 0.f, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpawnKindTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Template" : "Sprite"; });

TEST_F(InstantiatorTest, ColliderTakesOnePathPerPhysicsShapeInShapeOrder) {
  struct Case {
    const char* picture;
    std::vector<Path2D> expected;
  };
  for (const Case& c : {Case{"Three", kThreeShapes}, Case{"Blank", {}}}) {
    SCOPED_TRACE(c.picture);
    GameObject* part = Spawn(Holder(c.picture), false);
    ASSERT_NE(part, nullptr);
    auto* collider = part->GetComponent<engine::PolygonCollider2D>();
    ASSERT_NE(collider, nullptr);
    // The count is checked before any path is read, which keeps the indices below in range.
    // "Blank" has to give zero paths, not the two of the old picture.
    ASSERT_EQ(collider->PathCount(), static_cast<int>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const Path2D& path = collider->GetPath(static_cast<int>(i));
      // Sizes must match first, because the loop below indexes the expected points by the actual
      // path's length.
      ASSERT_EQ(path.size(), c.expected[i].size()) << "path " << i;
      for (size_t j = 0; j < path.size(); ++j) {
        EXPECT_FLOAT_EQ(path[j].x, c.expected[i][j].x) << "path " << i << " point " << j;
        EXPECT_FLOAT_EQ(path[j].y, c.expected[i][j].y) << "path " << i << " point " << j;
      }
    }
    if (c.expected.empty()) {
      // A collider without paths contains no point, not even the part's own position, so such a
      // part can't be hit.
      EXPECT_FALSE(collider->OverlapPoint(part->Position().XY()));
    }
  }
}

TEST_F(InstantiatorTest, SpritePartTakesTheLayerButATemplatePartKeepsItsOwnOrder) {
  struct Case {
    bool isTemplate;
    int layer;
    int expected;
  };
  // A sprite part takes the layer as it is, zero and negative included. For a template part the
  // layers 0, 99 and -7 all have to end at 5, the template's own order.
  const Case cases[] = {{false, 0, 0},   {false, 7, 7},   {false, -3, -3},
                        {true, 0, kTemplateOrder}, {true, 99, kTemplateOrder}, {true, -7, kTemplateOrder}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.isTemplate ? "template" : "sprite") + " with layer " + std::to_string(c.layer));
    GameObject* part = Spawn(Holder(PictureOf(c.isTemplate)), c.isTemplate, true, c.layer);
    ASSERT_NE(part, nullptr);
    auto* renderer = part->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sortingOrder, c.expected);
    if (!c.isTemplate) {
      ASSERT_NE(renderer->sprite, nullptr);
      // The full path with the folder shows that the sprite was taken from the resource folder by
      // the holder's name, not from the small picture that Holder put on the button.
      EXPECT_EQ(renderer->sprite->path, std::string(kFolder) + "/Three");
    }
  }
}

}  // namespace
}  // namespace build_test
