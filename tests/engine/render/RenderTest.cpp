#include <cmath>
#include <filesystem>

#include "engine/core/Core.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "nlohmann/json.hpp"
#include "engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

TEST(CameraViewTest, ScreenAndWorldRoundTripAtSeveralSizes) {
  struct Size {
    int w, h;
  };
  for (Size screen : {Size{1920, 1080}, Size{800, 600}, Size{333, 777}})
    for (float ortho : {1.f, 5.f, 12.5f}) {
      SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h) + " size " + std::to_string(ortho));
      CameraView view;
      view.position = {3, -2, -10};
      view.orthographicSize = ortho;
      view.screenWidth = screen.w;
      view.screenHeight = screen.h;
      // The camera looks at the middle of the screen; its size is half the height.
      const Vector3 centre = view.WorldToScreen({3, -2, 0});
      EXPECT_NEAR(centre.x, screen.w / 2.f, 1e-3);
      EXPECT_NEAR(centre.y, screen.h / 2.f, 1e-3);
      // A point one orthographicSize above the camera's centre lands on screen row 0, which fixes
      // two things at once: the size is half the visible height, and screen y runs downwards.
      EXPECT_NEAR(view.WorldToScreen({3, -2 + ortho, 0}).y, 0, 1e-2);
      for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1.5f, 7, 2}, Vector3{-40, 0.25f, -3}}) {
        const Vector3 back = view.ScreenToWorld(view.WorldToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        EXPECT_NEAR(back.z, p.z, 1e-4);
      }
      // The third component is the distance from the camera, not a world z. With the camera at z
      // -10, a distance of 10 reaches world z 0.
      const Vector3 topLeft = view.ScreenToWorld({0, 0, 10});
      EXPECT_NEAR(topLeft.y, -2 + ortho, 1e-3);
      // Half the visible width is the half height times the aspect ratio. At 800 by 600 with size
      // 5 it is 6.67, so the left edge is at 3 - 6.67 = -3.67.
      EXPECT_NEAR(topLeft.x, 3 - ortho * screen.w / screen.h, 1e-3);
      EXPECT_NEAR(topLeft.z, 0, 1e-5);
    }
}

TEST_F(RenderTest, MainCameraIsTheFirstActiveOne) {
  GameObject* other = GameObject::Create("Second");
  auto* second = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera->GetComponent<Camera>());
  // Switching off the object, not the component, is enough to hand the main role to the next
  // camera.
  camera->SetActive(false);
  EXPECT_EQ(Camera::Main(), second);
}

TEST_F(RenderTest, CaptureIsRgbAtTheScreenSize) {
  RenderSystem::clearColor = {0, 0.5f, 1, 1};
  const Image shot = Shot();
  EXPECT_EQ(shot.width, kWidth);
  EXPECT_EQ(shot.height, kHeight);
  EXPECT_EQ(shot.channels, 3);
  EXPECT_EQ(shot.pixels.size(), static_cast<size_t>(kWidth * kHeight * 3));
  // Nothing is placed in this test, so the bottom right corner shows the clear colour. Green 0.5
  // scales to 127.5, hence 128 with a tolerance of one.
  const Rgb sky = Pixel(shot, kWidth - 1, kHeight - 1);
  EXPECT_EQ(sky.r, 0);
  EXPECT_NEAR(sky.g, 128, 1);
  EXPECT_EQ(sky.b, 255);
  EXPECT_EQ(Screen::width, kWidth);
  EXPECT_EQ(Screen::height, kHeight);
}

TEST_F(RenderTest, WhiteSpriteTintedRedReadsRed) {
  Place(FlatSprite(10, 10), {0, 0, 0}, 0, {1, 0, 0, 1});
  const Rgb c = Pixel(Shot(), kWidth / 2, kHeight / 2);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 0);
}

TEST_F(RenderTest, APaintLayerShowsTheTintAsPaintAndKeepsTheDetails) {
  // Left half: a red surface that takes paint; right half: a gold detail that does not.
  Image drawn = FlatSprite(10, 10, {0.96f, 0.52f, 0.45f, 1})->Pixels();
  // The copy gives the layer the same size and channels as the picture. It has to be taken before
  // drawn is moved into the sprite below.
  Image layer = drawn;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      uint8_t* p = layer.At(x, y);
      p[0] = p[1] = p[2] = 230;
      // The layer's alpha marks where paint applies: 255 in columns 0 to 4, and 0 in columns 5 to
      // 9, where the gold must survive any tint.
      p[3] = x < 5 ? 255 : 0;
      if (x >= 5) {
        uint8_t* q = drawn.At(x, y);
        q[0] = 255, q[1] = 204, q[2] = 76;
      }
    }
  auto sprite = Sprite::FromImage("Painted", std::move(drawn), 10.f);
  sprite->SetPaintLayer(Sprite::FromImage("Paint", std::move(layer), 10.f));
  SpriteRenderer* part = Place(sprite, {0, 0, 0});
  struct Case {
    Color tint;
    Rgb surface, detail;
  };
  // Painted values are the layer's grey times the tint: for blue, 230 * 0.45 = 103.5, 230 * 0.58 =
  // 133.4 and 230 * 1 = 230. Multiplying the red drawing instead would give about 110, 77 and 115.
  // White keeps the drawing's own 0.96, 0.52 and 0.45, which are 245, 133 and 115.
  const Case cases[] = {
      {Color::White(), {245, 133, 115}, {255, 204, 76}},         // white: the picture as drawn
      {{0.45f, 0.58f, 1, 1}, {103, 133, 230}, {255, 204, 76}},   // blue paint, not red times blue
      {{1, 0.83f, 0.3f, 1}, {230, 191, 69}, {255, 204, 76}},     // sunshine
  };
  for (const Case& c : cases) {
    part->color = c.tint;
    const Image shot = Shot();
    // The sprite is 10 pixels wide around the centre, so three pixels to either side falls well
    // inside each half, away from the seam where the two could mix.
    const Rgb surface = Pixel(shot, kWidth / 2 - 3, kHeight / 2), detail = Pixel(shot, kWidth / 2 + 3, kHeight / 2);
    EXPECT_NEAR(surface.r, c.surface.r, 3);
    EXPECT_NEAR(surface.g, c.surface.g, 3);
    EXPECT_NEAR(surface.b, c.surface.b, 3);
    EXPECT_NEAR(detail.r, c.detail.r, 2);
    EXPECT_NEAR(detail.g, c.detail.g, 2);
    EXPECT_NEAR(detail.b, c.detail.b, 2);
  }
  // Fading away from white blends in the paint, it does not jump to it.
  EXPECT_EQ(Sprite::PaintStrength(Color::White()), 0.f);
  EXPECT_GT(Sprite::PaintStrength({0.97f, 0.97f, 0.97f, 1}), 0.f);
  EXPECT_LT(Sprite::PaintStrength({0.97f, 0.97f, 0.97f, 1}), 1.f);
  // Strength does not depend on how dark the tint is: this pale yellow is still bright, yet it
  // already counts as full paint.
  EXPECT_EQ(Sprite::PaintStrength({0.99f, 0.93f, 0.55f, 1}), 1.f);
}

TEST_F(RenderTest, SpriteCoversItsWorldSizeAndTurnsWithItsObject) {
  // 2 x 1 units: 20 x 10 pixels, centred on the middle of the screen.
  auto* r = Place(FlatSprite(20, 10), {0, 0, 0});
  // The sprite covers x 22 to 42 and y 19 to 29. So (40, 24) is inside it and (32, 32) is below
  // it.
  Image shot = Shot();
  EXPECT_EQ(Pixel(shot, 32 + 8, 24).r, 255);
  EXPECT_EQ(Pixel(shot, 32, 24 + 8).r, 0);
  r->Owner()->localAngle = 90;
  // The scale applies along the object's own x before the turn, so the 20 pixel side grows to 30
  // and then stands upright, covering x 27 to 37 and y 9 to 39. If the turn came first, the sprite
  // would be 15 wide and 20 tall, and the samples 13 pixels up and down would miss it.
  r->Owner()->localScale = {1.5f, 1, 1};
  shot = Shot();
  // Turned upright and stretched along its own x: now 10 wide and 30 tall.
  EXPECT_EQ(Pixel(shot, 32 + 8, 24).r, 0);
  EXPECT_EQ(Pixel(shot, 32, 24 + 13).r, 255);
  EXPECT_EQ(Pixel(shot, 32, 24 - 13).r, 255);
}

TEST_F(RenderTest, DrawOrderFollowsLayerThenOrderThenDepthThenHierarchy) {
  struct Side {
    int layer, order;
    float z;
  };
  // Each case sets the deciding key against a weaker one or leaves the stronger keys equal, so a
  // comparison made in the wrong sequence picks the wrong colour. For instance, red on layer 1
  // with order -5 must still beat blue on layer 0 with order 9.
  struct Case {
    const char* name;
    Side red, blue;  // red is made first
    bool redOnTop;
  };
  const Case cases[] = {
      {"higher layer wins over order", {1, -5, 0}, {0, 9, 0}, true},
      {"higher order wins", {0, 2, 0}, {0, 1, 0}, true},
      {"higher order wins over depth", {0, 1, 5}, {0, 2, -5}, false},
      {"same order: nearer (smaller z) on top", {0, 0, -1}, {0, 0, 1}, true},
      {"same order, farther red is under", {0, 0, 2}, {0, 0, 1}, false},
      {"full tie: later in the hierarchy on top", {0, 0, 0}, {0, 0, 0}, false},
  };
  auto sprite = FlatSprite(10, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* red = Place(sprite, {0, 0, c.red.z}, c.red.order, {1, 0, 0, 1});
    red->sortingLayer = c.red.layer;
    auto* blue = Place(sprite, {0, 0, c.blue.z}, c.blue.order, {0, 0, 1, 1});
    blue->sortingLayer = c.blue.layer;
    const Rgb px = Pixel(Shot(), kWidth / 2, kHeight / 2);
    // Together the two checks accept nothing but pure red or pure blue. A blend of both, or bare
    // background, makes one of them fail whichever side is expected on top.
    EXPECT_EQ(px.r == 255 && px.b == 0, c.redOnTop);
    EXPECT_EQ(px.b == 255 && px.r == 0, !c.redOnTop);
    GameObject::Destroy(red->Owner());
    GameObject::Destroy(blue->Owner());
    // A frame passes after the destroy calls, so that the old pair is out of the way. Sprites left
    // over from one case would sit on the very pixel that the next case reads.
    Frames(1);
  }
}

TEST_F(RenderTest, OutlineMaterialDrawsAHaloJustOutsideTheEdge) {
  // At 10 pixels per unit the sprite covers x 27 to 37, so column 37 is the first one outside it.
  // The sprite is pure blue, which means that any red read near it has to come from the outline.
  auto* r = Place(FlatSprite(10, 10, {0, 0, 1, 1}, 10), {0, 0, 0});
  // Just right of the sprite's right edge (x 37..38).
  EXPECT_EQ(Pixel(Shot(), 38, 24).r, 0);
  r->material = SpriteMaterial::Outline;
  r->outlineColor = {1, 1, 0, 1};
  const Image shot = Shot();
  // A threshold of 100 rather than an exact yellow leaves room for a halo that is blended with the
  // background.
  const Rgb halo = Pixel(shot, 37, 24);
  EXPECT_GT(halo.r, 100);
  EXPECT_GT(halo.g, 100);
  const Rgb inside = Pixel(shot, 32, 24);
  EXPECT_EQ(inside.b, 255);
  EXPECT_EQ(inside.r, 0);
}

TEST_F(RenderTest, OverlayPassesDrawAfterTheWorldInAscendingOrder) {
  Place(FlatSprite(10, 10), {0, 0, 0});
  const auto fill = [](Color c) {
    // The colour is captured by value because the pass runs later, during the shot, when fill has
    // long returned and its parameter is gone.
    return [c](RenderDevice& d) {
      const float w = static_cast<float>(d.Width()), h = static_cast<float>(d.Height());
      // The corners go round the full screen in pixels, starting at the top left. The index list
      // below cuts this quad into two triangles along the diagonal from corner 0 to corner 2.
      const Vertex v[4] = {{{0, 0}, c, {}}, {{w, 0}, c, {}}, {{w, h}, c, {}}, {{0, h}, c, {}}};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      d.DrawGeometry(nullptr, v, idx);
    };
  };
  // The higher number is registered first on purpose: if passes ran in the order they were added,
  // red would come last and cover the green.
  RenderSystem::AddOverlayPass(20, fill({0, 1, 0, 1}));
  RenderSystem::AddOverlayPass(10, fill({1, 0, 0, 1}));
  const Rgb c = Pixel(Shot(), kWidth / 2, kHeight / 2);
  EXPECT_EQ(c.g, 255);
  EXPECT_EQ(c.r, 0);
}

TEST_F(RenderTest, HeadlessFramesAreIdenticalRunAfterRun) {
  // Partial alpha, an odd angle, an off-centre place and the outline bring blending and edge
  // rounding into play, where a difference between runs would show first. The comparison is byte
  // for byte, with no tolerance.
  auto* r = Place(FlatSprite(10, 6, {0.3f, 0.8f, 0.5f, 0.7f}), {0.3f, 0.2f, 0});
  r->Owner()->localAngle = 33;
  r->material = SpriteMaterial::Outline;
  const Image a = Shot();
  const Image b = Shot();
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST(ImageTest, PngRoundTripKeepsPixels) {
  const std::string dir = testing_support::MakeTempDir("png");
  for (int channels : {3, 4}) {
    Image image;
    image.width = 5;
    image.height = 3;
    image.channels = channels;
    // Steps of 7 wrap round at 256 without repeating within these 45 or 60 bytes, as 7 and 256
    // share no factor. Swapped pixels, rows or channels therefore always change some value.
    for (int i = 0; i < 5 * 3 * channels; ++i) image.pixels.push_back(static_cast<uint8_t>(i * 7));
    auto png = image.EncodePng();
    ASSERT_TRUE(png);
    const std::string file = dir + "/p" + std::to_string(channels) + ".png";
    ASSERT_TRUE(FileAccess::WriteAllBytes(file, *png));
    auto back = Image::LoadPng(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    // Loading gives four channels whatever was written. A three-channel picture comes back with
    // alpha 255, while a four-channel one must keep its colours exactly even under low alpha, such
    // as the 21 of its first pixel.
    ASSERT_EQ(back->channels, 4);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        for (int k = 0; k < channels; ++k) EXPECT_EQ(back->At(x, y)[k], image.At(x, y)[k]);
        if (channels == 3) {
          EXPECT_EQ(back->At(x, y)[3], 255);
        }
      }
  }
  // An image without pixels gives no PNG, so callers have to check the result before using it.
  EXPECT_FALSE(Image{}.EncodePng());
  LogCapture log;
  EXPECT_FALSE(Image::LoadPng(dir + "/missing.png"));
  EXPECT_EQ(log.Count("missing.png"), 1u);
  std::filesystem::remove_all(dir);
}

TEST(ImageTest, TextEntriesAreWrittenBeforeThePixelsAndFoundByName) {
  Image image;
  image.width = 4;
  image.height = 2;
  image.pixels.assign(4 * 2 * 4, 90);
  const auto png = image.EncodePng({{"Zorvanta slot", "0123abcd"}, {"Other", "x"}});
  ASSERT_TRUE(png);
  // The view borrows the encoded buffer, so png has to stay alive for as long as bytes is
  // searched.
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  EXPECT_EQ(Image::PngText(bytes, "Zorvanta slot"), "0123abcd");
  EXPECT_EQ(Image::PngText(bytes, "Other"), "x");
  // A name has to match in full; being the beginning of a stored name is not enough.
  EXPECT_FALSE(Image::PngText(bytes, "Zorvanta"));
  const auto plain = image.EncodePng();
  EXPECT_FALSE(Image::PngText(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()),
                              "Zorvanta slot"));
  // Cut short, or not a PNG at all: nothing, and nothing read past the end.
  EXPECT_FALSE(Image::PngText(bytes.substr(0, 40), "Zorvanta slot"));
  EXPECT_FALSE(Image::PngText("not a picture", "Zorvanta slot"));
}

TEST_F(SpriteAssetTest, LoadsWithSidecarOrDefaultsAndIsKept) {
  auto posed = Sprite::Load("Things/Posed");
  ASSERT_TRUE(posed);
  EXPECT_EQ(posed->name, "Posed");
  EXPECT_EQ(posed->pixelsPerUnit, 200);
  EXPECT_EQ(posed->pivot, (Vector2{0.5f, 0}));
  // World size is pixels divided by pixelsPerUnit: 40 / 200 = 0.2 and 20 / 200 = 0.1.
  EXPECT_EQ(posed->WorldSize(), (Vector2{0.2f, 0.1f}));
  ASSERT_EQ(posed->PhysicsShape().size(), 1u);
  EXPECT_EQ(posed->PhysicsShape()[0].size(), 3u);
  // The second load returns the same object, not an equal copy, so callers with the same name
  // share one sprite.
  EXPECT_EQ(Sprite::Load("Things/Posed"), posed);

  auto plain = Sprite::Load("Things/Plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->pixelsPerUnit, 100);
  EXPECT_EQ(plain->pivot, (Vector2{0.5f, 0.5f}));

  LogCapture log;
  EXPECT_FALSE(Sprite::Load("Things/Nothing"));
  // This path would lead to an existing picture, but a name containing ".." is refused all the
  // same. Like the missing picture it gives null and one log line.
  EXPECT_FALSE(Sprite::Load("Things/../Things/Plain"));
  EXPECT_EQ(log.Texts().size(), 2u);
}

TEST_F(SpriteAssetTest, APaintLayerIsReadFromBesideThePictureOnlyWhenItFits) {
  Image layer;
  layer.width = 40;
  layer.height = 20;
  layer.pixels.assign(40 * 20 * 4, 200);
  // The misfit layer has the right height and half the width, so a check of the height alone would
  // let it through.
  Image small = layer;
  small.width = 20;
  small.pixels.resize(20 * 20 * 4);
  for (const char* name : {"Painted", "Misfit"}) {
    FileAccess::WriteAllBytes(assets + "/Things/" + name + ".png", *Image{40, 20, 4, layer.pixels}.EncodePng());
    FileAccess::WriteAllText(assets + "/Things/" + name + ".sprite.json", R"({"paint": true})");
  }
  FileAccess::WriteAllBytes(assets + "/Things/Painted.paint.png", *layer.EncodePng());
  FileAccess::WriteAllBytes(assets + "/Things/Misfit.paint.png", *small.EncodePng());

  auto painted = Sprite::Load("Things/Painted");
  ASSERT_TRUE(painted && painted->HasPaintLayer());
  ASSERT_TRUE(painted->PaintLayer());
  EXPECT_EQ(painted->PaintLayer()->Pixels().At(3, 3)[0], 200);
  EXPECT_FALSE(Sprite::Load("Things/Plain")->HasPaintLayer());

  LogCapture log;
  auto misfit = Sprite::Load("Things/Misfit");
  // A layer of the wrong size costs the sprite its paint, not its picture: loading still succeeds,
  // and one log line tells why.
  ASSERT_TRUE(misfit);
  EXPECT_FALSE(misfit->PaintLayer());
  EXPECT_EQ(log.Count("not the size of its picture"), 1u);
}

TEST_F(SpriteAssetTest, TemplateNamesItsSpriteAndFields) {
  // In a template the sprite is given by its asset name and the material by its enumerator's name;
  // instantiating has to turn both into real values on the component.
  auto doc = nlohmann::json::parse(R"({"name": "T", "components": [{"$type": "SpriteRenderer",
      "sprite": "Things/Posed", "color": [1, 0.5, 0.25, 1], "sortingOrder": 7, "sortingLayer": 2,
      "material": "Outline"}]})");
  auto root = Resources::TemplateFromJson(doc, "test");
  ASSERT_TRUE(root);
  GameObject* copy = GameObject::Instantiate(*root);
  auto* r = copy->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->sprite);
  EXPECT_EQ(r->sprite->name, "Posed");
  EXPECT_EQ(r->color, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(r->sortingOrder, 7);
  EXPECT_EQ(r->sortingLayer, 2);
  EXPECT_EQ(r->material, SpriteMaterial::Outline);
}

TEST_F(RenderTest, FollowCameraGlidesToTheTargetPlusOffset) {
  GameObject* target = GameObject::Create("Target");
  target->localPosition = {10, 4, 3};
  auto* follow = camera->AddComponent<FollowCamera>();
  follow->target = target;
  follow->trackedObjectOffset = {2, 0, 0};
  follow->damping = 0.5f;
  Frames(1);
  const Vector3 early = camera->Position();
  // One frame must move the camera, yet not all the way. The goal is x 12, the target's 10 plus
  // the offset's 2.
  EXPECT_GT(early.x, 0);
  EXPECT_LT(early.x, 12);
  Frames(300);
  EXPECT_NEAR(camera->Position().x, 12, 1e-3);
  EXPECT_NEAR(camera->Position().y, 4, 1e-3);
  // The target stands at z 3, but the camera keeps its own depth; following it in z too could
  // bring the scene too close to be seen.
  EXPECT_EQ(camera->Position().z, -10);
  target->localPosition = {-5, 0, 0};
  // No frame runs between this call and the check, so snapping has to place the camera at once and
  // ignore the damping: -5 + 2 = -3.
  follow->SnapToTarget();
  EXPECT_EQ(camera->Position(), (Vector3{-3, 0, -10}));
}

TEST_F(RenderTest, FollowCameraKeepsTheTargetWhereItsFramingSays) {
  GameObject* target = GameObject::Create("Target");
  target->localPosition = {4, 1, 0};
  auto* follow = camera->AddComponent<FollowCamera>();
  follow->target = target;
  follow->trackedObjectOffset = {-2, 0, 0};
  for (Vector2 framing : {Vector2{0.5f, 0.5f}, Vector2{0.7f, 0.5f}, Vector2{0.25f, 0.6f}}) {
    follow->screenPosition = framing;
    follow->SnapToTarget();
    const Camera* cam = camera->GetComponent<Camera>();
    const Vector3 seen = cam->WorldToScreen(target->Position() + follow->trackedObjectOffset);
    EXPECT_NEAR(seen.x, framing.x * static_cast<float>(Screen::width), 0.5f);
    // Framing counts y from the bottom while screen points count from the top. A framing of (0.25,
    // 0.6) therefore puts the tracked point a quarter of the way across and 0.4 of the height
    // down.
    EXPECT_NEAR(seen.y, (1 - framing.y) * static_cast<float>(Screen::height), 0.5f) << "screen y runs down";
  }
}

TEST_F(RenderTest, ParticlesRepeatForTheSameSeedAndStayWithinTheirLimit) {
  const auto run = [&] {
    // Each run gets a fresh engine, so clock and objects start alike. Rendering belongs to the
    // engine and has to be installed again on the new one.
    RestartEngine();
    RenderOptions ro;
    ro.width = kWidth;
    ro.height = kHeight;
    RenderSystem::Install(*engine, ro);
    GameObject* o = GameObject::Create("Sparks");
    o->localPosition = {1, 2, 0};
    auto* e = o->AddComponent<ParticleEmitter>();
    e->maxParticles = 12;
    e->emissionRate = 100;
    e->lifetime = 0.5f;
    e->startSpeed = 2;
    Frames(20);
    // At 60 frames a second, 20 frames last a third of a second. A rate of 100 would have made
    // about 33 particles by then, so it is the limit that holds the count at 12.
    EXPECT_EQ(e->LiveCount(), 12);
    // At speed 2 and a lifetime of 0.5 a particle gets at most 1 unit away. The distance is taken
    // from the emitter's place, not from the world's origin.
    for (const Vector3& p : e->LiveParticlePositions()) EXPECT_LE((p - Vector3{1, 2, 0}).Length(), 2 * 0.5f + 1e-3f);
    return e->LiveParticlePositions();
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first, second);
}

TEST(ScreenTest, AppVersionIsTheOneTheProgramGave) {
  const std::string root = testing_support::MakeTempDir("version");
  EngineOptions options;
  options.app = {"toy", "Toy", "2.5.1"};
  options.echoLog = false;
  options.folders = {root + "/data", root + "/cache", root + "/config"};
  {
    // The inner scope ends the engine before its data, cache and config folders are removed.
    Engine engine(options);
    EXPECT_EQ(Screen::AppVersion(), "2.5.1");
  }
  std::filesystem::remove_all(root);
}

}  // namespace

TEST(ImageTest, ResizingAveragesByCoverageAndKeepsEdgeColours) {
  Image image;
  image.width = 4;
  image.height = 2;
  // Two opaque red pixels and two see-through black ones on each row.
  for (int i = 0; i < 8; ++i) {
    const bool red = i % 4 < 2;
    image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(red ? 255 : 0), 0, 0, static_cast<uint8_t>(red ? 255 : 0)});
  }
  // Each new pixel covers a block of two by two old ones: the left block is all red, the right one
  // all clear.
  const Image half = image.Resized(2, 1);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.At(0, 0)[0], 255);
  EXPECT_EQ(half.At(0, 0)[3], 255);
  EXPECT_EQ(half.At(1, 0)[3], 0);
  // A pixel half covered by the red keeps red, at half strength: no dark fringe.
  const Image one = image.Resized(1, 1);
  // Colours are weighted by alpha, so the clear black pixels add nothing to the red and it stays
  // 255. Alpha is a plain average: half of 255 is 127.5, rounded to 128.
  EXPECT_EQ(one.At(0, 0)[0], 255);
  EXPECT_EQ(one.At(0, 0)[3], 128);
  // Three old pixels into two: the middle one is shared.
  const Image third = image.Resized(3, 2);
  // Each new column spans 4/3 old ones, and the middle one runs from 1.33 to 2.67. That is equal
  // parts of a red and a clear column, so its alpha is 127.5, rounded to 128.
  EXPECT_EQ(third.At(1, 0)[3], 128);
}

TEST(ImageTest, ResizingInBandsGivesTheSamePixelsWithNeitherPictureWhole) {
  Image image;
  image.width = 37;
  image.height = 29;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(7 * x), static_cast<uint8_t>(9 * y),
                                               static_cast<uint8_t>(x * y), static_cast<uint8_t>(x % 5 || y % 3 ? 255 : 90)});
  // Bands of a few rows in, of a few rows out.
  const auto rowsOf = [&](int from, int count) {
    Image rows;
    rows.width = image.width;
    rows.height = count;
    rows.pixels.assign(image.pixels.begin() + static_cast<ptrdiff_t>(from) * image.width * 4,
                       image.pixels.begin() + static_cast<ptrdiff_t>(from + count) * image.width * 4);
    return rows;
  };
  const auto inBands = [&](const Image::RowBand& sink) {
    for (int y = 0; y < image.height; y += 5) sink(rowsOf(y, std::min(5, image.height - y)), y);
    return true;
  };
  // Shrunk less than twice (Resized halves first beyond that, a quicker way to the same average).
  const std::pair<int, int> sizes[] = {{37, 29}, {30, 20}, {19, 15}, {25, 29}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Image out;
    out.width = w;
    int next = 0, most = 0;
    ASSERT_TRUE(Image::ResizeInBands(image.width, image.height, w, h, inBands,
                                     [&](const Image& rows, int firstRow) {
                                       EXPECT_EQ(firstRow, next);
                                       next += rows.height;
                                       most = std::max(most, rows.height);
                                       out.pixels.insert(out.pixels.end(), rows.pixels.begin(), rows.pixels.end());
                                     },
                                     4));
    out.height = next;
    EXPECT_LE(most, 4);
    EXPECT_EQ(out.pixels, image.Resized(w, h).pixels);
  }
  // Larger than the picture, or rows that are not the picture's: refused.
  const auto none = [](const Image&, int) {};
  EXPECT_FALSE(Image::ResizeInBands(image.width, image.height, 40, 20, inBands, none));
  EXPECT_FALSE(Image::ResizeInBands(image.width, image.height + 1, 20, 20, inBands, none));
  EXPECT_FALSE(Image::ResizeInBands(image.width, image.height, 20, 20,
                                    [&](const Image::RowBand& sink) {
                                      sink(rowsOf(5, 5), 5);  // not from the top
                                      return true;
                                    },
                                    none));
}

TEST_F(SpriteAssetTest, PixelsAreDecodedWhenNeededAndLetGoOfAtTheEndOfTheFrame) {
  auto plain = Sprite::Load("Things/Plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Width(), 40);
  EXPECT_EQ(plain->Height(), 20);
  // Width and height were answered without decoding the picture; it is the call to Pixels that
  // brings the pixels into memory.
  EXPECT_FALSE(plain->PixelsInMemory());
  EXPECT_EQ(plain->Pixels().At(39, 19)[3], 255);
  Sprite::ReleaseDecodedPixels();
  EXPECT_FALSE(plain->PixelsInMemory());

  // Warmed pixels wait for their first drawing.
  ASSERT_TRUE(RenderSystem::Install(*engine, RenderOptions{}));
  // Warming shields the pixels from release until a texture has been made from them. After
  // GetTexture the next release may drop them like any others.
  plain->Warm();
  Sprite::ReleaseDecodedPixels();
  EXPECT_TRUE(plain->PixelsInMemory());
  ASSERT_TRUE(plain->GetTexture(*RenderDevice::Current()));
  Sprite::ReleaseDecodedPixels();
  EXPECT_FALSE(plain->PixelsInMemory());

  // Pictures made in code have no file to go back to, so they stay.
  auto made = Sprite::FromImage("Made", plain->Pixels());
  Sprite::ReleaseDecodedPixels();
  EXPECT_TRUE(made->PixelsInMemory());
}

TEST_F(SpriteAssetTest, PixelsDecodedForDrawingGoOnceTheTextureIsMadeAndALargePictureIsNeverWhole) {
  ASSERT_TRUE(RenderSystem::Install(*engine, RenderOptions{}));
  RenderDevice& device = *RenderDevice::Current();
  auto plain = Sprite::Load("Things/Plain");
  ASSERT_TRUE(plain->GetTexture(device));
  EXPECT_FALSE(plain->PixelsInMemory());
  ASSERT_TRUE(plain->GetTexture(device, 10, 5));  // an at-size copy decodes it again, and lets go again
  EXPECT_FALSE(plain->PixelsInMemory());
  // Pixels already there for something else (a shape traced) stay to the end of the frame.
  EXPECT_FALSE(plain->Pixels().Empty());
  ASSERT_TRUE(plain->GetTexture(device, 20, 10));
  EXPECT_TRUE(plain->PixelsInMemory());

  // A background-sized picture goes to the device in bands: it draws as the whole picture does.
  Image big;
  big.width = 1100;
  big.height = 1000;
  ASSERT_GE(static_cast<size_t>(big.width) * big.height * 4, Sprite::kBandedBytes);
  big.pixels.resize(static_cast<size_t>(big.width) * big.height * 4);
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) {
      uint8_t* p = big.At(x, y);
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = y == 999 && x == 3 ? 200 : 255;  // one clear pixel in the last band
    }
  FileAccess::WriteAllBytes(assets + "/Things/Big.png", *big.EncodePng());
  auto sprite = Sprite::Load("Things/Big");
  const Texture* banded = sprite->GetTexture(device);
  ASSERT_TRUE(banded);
  EXPECT_FALSE(sprite->PixelsInMemory());
  EXPECT_EQ(banded->width, big.width);
  EXPECT_EQ(banded->height, big.height);
  EXPECT_FALSE(banded->opaque);
  auto drawn = [&](const Texture* texture) {
    const float w = static_cast<float>(big.width), h = static_cast<float>(big.height);
    const Vertex v[4] = {{{0, 0}, Color::White(), {0, 0}}, {{w, 0}, Color::White(), {1, 0}},
                         {{w, h}, Color::White(), {1, 1}}, {{0, h}, Color::White(), {0, 1}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    device.Clear({0, 0, 0, 1});
    device.DrawGeometry(texture, v, kIndices);
    return device.Capture();
  };
  EXPECT_EQ(drawn(banded).pixels, drawn(device.CreateTexture(big).get()).pixels);
}

TEST_F(SpriteAssetTest, AFrameDecodingManyPicturesHoldsNoMoreThanItsBudget) {
  // Five pictures of 12 MB decoded, as a big house's first frame does.
  Image big;
  big.width = 2048;
  big.height = 1536;
  // One picture takes 2048 * 1536 * 4 = 12,582,912 bytes. The cast comes first so that the whole
  // product is computed as size_t.
  big.pixels.assign(static_cast<size_t>(big.width) * big.height * 4, 200);
  const auto png = *big.EncodePng();
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (int i = 0; i < 5; ++i) {
    FileAccess::WriteAllBytes(assets + "/Things/Big" + std::to_string(i) + ".png", png);
    sprites.push_back(Sprite::Load("Things/Big" + std::to_string(i)));
    ASSERT_TRUE(sprites.back());
  }
  sprites[0]->Warm();  // a scene about to start keeps what it warmed
  size_t most = 0;
  for (const auto& s : sprites) {
    EXPECT_EQ(s->Pixels().At(2047, 1535)[0], 200);  // whatever was let go of, this one is whole
    size_t held = 0;
    // Counted after each decode, not at the end of the loop, because the peak is what has to stay
    // within the budget.
    for (const auto& t : sprites) held += t->PixelsInMemory() ? big.pixels.size() : 0;
    most = std::max(most, held);
  }
  EXPECT_LE(most, Sprite::kDecodedBudget);
  // The warmed sprite was decoded first and has not been drawn, so it must outlast the others. The
  // last one is kept because its caller has only just been given the pixels.
  EXPECT_TRUE(sprites[0]->PixelsInMemory());
  EXPECT_TRUE(sprites[4]->PixelsInMemory());
}

TEST_F(SpriteAssetTest, TexturesAreMadeAtTheDrawnSizeOrAHalvingWhileTheSizeChanges) {
  ASSERT_TRUE(RenderSystem::Install(*engine, RenderOptions{}));
  RenderDevice& device = *RenderDevice::Current();
  auto plain = Sprite::Load("Things/Plain");
  struct Case {
    float w, h;
    int frames;  // stepped before asking
    int expectW, expectH;
  };
  // The cases share one sprite and depend on their order, as each is judged against the size asked
  // for before it. The halvings of 40x20 are 20x10, 10x5 and 5x3, with 2.5 rounded up. For 11x6,
  // 10x5 is too small and 20x10 is taken; for 4x2, 5x3 still covers it.
  const Case cases[] = {
      {10, 5, 0, 10, 5},                            // at size
      {10.4f, 4.6f, 0, 10, 5},                      // the same copy, rounded
      {11, 6, 0, 20, 10},                           // a new size at once: the smallest halving that covers it
      {4, 2, 0, 5, 3},                              // halvings go down as far as still covering
      {11, 6, int{Sprite::kSettleFrames}, 11, 6},   // settled: at size again
      {40, 20, 0, 40, 20},                          // full size
      {80, 40, 0, 40, 20},                          // larger: never beyond the picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    for (int i = 0; i < c.frames; ++i) engine->Step();
    const Texture* t = plain->GetTexture(device, c.w, c.h);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, c.expectW);
    EXPECT_EQ(t->height, c.expectH);
  }
}

// A background seen close up is larger than the screen: only the part that shows is
// kept, with a margin, and drawn where the whole would be.
class PictureLargerThanTheScreenTest : public SpriteAssetTest {
 protected:
  void SetUp() override {
    SpriteAssetTest::SetUp();
    OpenScreen(kWidth, kHeight);
    picture.width = 200;
    picture.height = 100;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        uint8_t* p = picture.At(x, y);
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(2 * y);
        p[2] = static_cast<uint8_t>(7 * x + 13 * y);
        p[3] = 255;
      }
    WritePicture("Meadow", picture, 10);
    sprite = Sprite::Load("Things/Meadow");
    ASSERT_TRUE(sprite);
  }
  Image picture;
  std::shared_ptr<Sprite> sprite;
};

TEST_F(PictureLargerThanTheScreenTest, KeepsOnlyThePartThatShowsAndAMargin) {
  RenderDevice& device = *RenderDevice::Current();
  struct Case {
    float drawnW, drawnH;
    RectInt shown;
    bool whole;
  };
  const Case cases[] = {
      {200, 100, {10, 20, 64, 48}, false},    // at its own size
      {400, 200, {150, 60, 32, 24}, false},   // close up, another corner: made again
      {400, 200, {151, 61, 30, 22}, false},   // a little further: still inside what is kept
      {400, 200, {-20, -20, 40, 30}, false},  // reaching past its edge
      {200, 100, {0, 0, 190, 95}, true},      // nearly all of it shows
      {60, 30, {0, 0, 200, 100}, true},       // smaller than the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown.x) + "," + std::to_string(c.shown.y) + " " + std::to_string(c.shown.width));
    const Sprite::TexturePart part = sprite->GetTexturePart(device, c.drawnW, c.drawnH, c.shown);
    ASSERT_TRUE(part.texture);
    if (c.whole) {
      EXPECT_EQ(part.pixels.width, picture.width);
      EXPECT_EQ(part.pixels.height, picture.height);
      continue;
    }
    EXPECT_EQ(part.texture->width, part.pixels.width);
    EXPECT_EQ(part.texture->height, part.pixels.height);
    // What shows, and the pixel beyond it the filter reads, is kept; much of the rest is not.
    const int x0 = std::max(0, c.shown.x - 1), y0 = std::max(0, c.shown.y - 1);
    const int x1 = std::min(picture.width, c.shown.x + c.shown.width + 1);
    const int y1 = std::min(picture.height, c.shown.y + c.shown.height + 1);
    EXPECT_LE(part.pixels.x, x0);
    EXPECT_LE(part.pixels.y, y0);
    EXPECT_GE(part.pixels.x + part.pixels.width, x1);
    EXPECT_GE(part.pixels.y + part.pixels.height, y1);
    EXPECT_LT(static_cast<double>(part.pixels.width) * part.pixels.height,
              Sprite::kWholeShare * picture.width * picture.height);
  }
  // Nothing of it on the screen: nothing to draw.
  EXPECT_FALSE(sprite->GetTexturePart(device, 400, 200, {300, 300, 64, 48}).texture);

  // Seen smaller than itself, still larger than the screen: what shows, at the size it shows.
  for (int i = 0; i < Sprite::kSettleFrames; ++i) engine->Step();
  const Sprite::TexturePart smaller = sprite->GetTexturePart(device, 150, 75, {20, 10, 86, 64});
  ASSERT_TRUE(smaller.texture);
  EXPECT_LE(smaller.pixels.x, 19);
  EXPECT_GE(smaller.pixels.x + smaller.pixels.width, 107);
  EXPECT_NEAR(smaller.texture->width, smaller.pixels.width * 0.75, 0.5);
  EXPECT_NEAR(smaller.texture->height, smaller.pixels.height * 0.75, 0.5);
  EXPECT_LT(smaller.pixels.width, picture.width);
  // Its size changing at once after (a zoom going on): the whole, as any picture changing size.
  EXPECT_EQ(sprite->GetTexturePart(device, 140, 70, {20, 10, 90, 68}).pixels.width, picture.width);
}

TEST_F(PictureLargerThanTheScreenTest, DrawsTheSamePixelsAsTheWholePictureWhereverTheViewGoes) {
  auto* background = GameObject::Create("Background");
  auto* renderer = background->AddComponent<SpriteRenderer>();
  renderer->sprite = sprite;
  auto* cameraObject = GameObject::Create("Camera");
  auto* camera = cameraObject->AddComponent<Camera>();
  struct View {
    float x, y, size;
    int frames;  // stepped before looking: 1 while moving, more once still
    int screenWidth = kWidth, screenHeight = kHeight;  // another: a new screen of that size
  };
  // Panned and zoomed in and out, as a child does: each part made again shows what the whole
  // would. Close up, the very same pixels; views sit off the pixel grid, since where a screen
  // edge falls exactly on a picture's pixel edge SDL may round where the picture starts either
  // way. Seen smaller (zoom 3.2), the part is averaged down where SDL would filter and put on
  // whole pixels, and SDL starts its own on a whole picture pixel: the same picture within
  // a pixel and a half on its smooth red and green ramps (4 steps of green).
  const int still = static_cast<int>(Sprite::kSettleFrames);
  const View views[] = {{0.13f, 0.07f, 2.4f, 1},  {-7.21f, 2.03f, 2.4f, 1},  {7.04f, -2.17f, 1.23f, 1},
                        {6.63f, -2.31f, 1.17f, 1}, {3.11f, 0.09f, 2.4f, still}, {-9.53f, 0.04f, 1.03f, 1},
                        {-4.02f, 1.07f, 3.2f, 1},  {-4.02f, 1.07f, 3.2f, still}, {3.97f, -0.93f, 3.2f, 1},
                        {8.06f, 3.12f, 0.81f, 1},  {1.03f, 0.21f, 2.4f, 1, 96, 72}, {-1.97f, 0.61f, 1.6f, 1, 96, 72},
                        {-1.97f, 0.61f, 1.6f, 1, 48, 36}};
  std::shared_ptr<Texture> whole;
  for (const View& v : views) {
    SCOPED_TRACE(std::to_string(v.x) + "," + std::to_string(v.y) + " zoom " + std::to_string(v.size));
    if (!whole || RenderDevice::Current()->Width() != v.screenWidth) {
      // A new screen of another size: larger, more of the picture shows than its part
      // holds; smaller, the part held would do, but it belongs to the screen that went.
      RenderOptions ro;
      ro.width = v.screenWidth;
      ro.height = v.screenHeight;
      if (whole) {
        ASSERT_TRUE(RenderSystem::Install(*engine, ro));
      }
      whole = RenderDevice::Current()->CreateTexture(picture);
    }
    RenderDevice& device = *RenderDevice::Current();
    cameraObject->localPosition = {v.x, v.y, -10};
    camera->orthographicSize = v.size;
    renderer->flipX = v.x > 5;  // mirrored too
    const bool smaller = v.size > 2.4f;
    for (int again = 0; again < 2; ++again) {  // then once more, copied from the still background
      Frames(again ? 1 : v.frames);
      const Image drawn = device.Capture();
      device.Clear({0, 0, 0, 1});
      DrawQuad(device, camera->View(), background->WorldMatrix(), whole.get(), sprite->LocalMin(), sprite->LocalMax(),
               Color::White(), renderer->flipX);
      const Image expected = device.Capture();
      ASSERT_EQ(drawn.pixels.size(), expected.pixels.size());
      size_t differing = 0;
      for (size_t i = 0; i < drawn.pixels.size(); ++i) {
        if (smaller && i % 3 == 2) continue;  // blue wraps round: no ramp to compare
        differing += std::abs(drawn.pixels[i] - expected.pixels[i]) > (smaller ? 4 : 0);
      }
      EXPECT_EQ(differing, 0u);
    }
  }
}

TEST_F(SpriteAssetTest, AZoomMakesCopiesOnlyOnceASizeHasSettled) {
  ASSERT_TRUE(RenderSystem::Install(*engine, RenderOptions{}));
  RenderDevice& device = *RenderDevice::Current();
  auto plain = Sprite::Load("Things/Plain");  // 40x20
  ASSERT_TRUE(plain->GetTexture(device, 30, 15));
  // Drawn frame after frame at a size that keeps changing: never an at-size copy,
  // however long the zoom goes on.
  for (int i = 0; i < 3 * int{Sprite::kSettleFrames}; ++i) {
    engine->Step();
    const int w = 29 - i % 8;
    const Texture* t = plain->GetTexture(device, static_cast<float>(w), static_cast<float>(w) / 2);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 40) << "frame " << i;
  }
  // Come to rest: at size once the size has held for a few frames.
  const Texture* t = nullptr;
  for (int i = 0; i <= int{Sprite::kSettleFrames}; ++i) {
    engine->Step();
    t = plain->GetTexture(device, 17, 9);
  }
  EXPECT_EQ(t->width, 17);
}

TEST_F(SpriteAssetTest, APictureShownAtMoreSizesThanItKeepsDrawsStablyFromItsCopies) {
  // Four clouds of one picture, each its own size: copies pushed out and made again
  // would cost a picture's worth of work every few frames, in a still scene.
  ASSERT_TRUE(RenderSystem::Install(*engine, RenderOptions{}));
  RenderDevice& device = *RenderDevice::Current();
  auto plain = Sprite::Load("Things/Plain");
  const float sizes[] = {12, 16, 24, 30};
  std::vector<const Texture*> settled;
  for (int frame = 0; frame < 12 * int{Sprite::kSettleFrames}; ++frame) {
    engine->Step();
    std::vector<const Texture*> drawn;
    for (float w : sizes) drawn.push_back(plain->GetTexture(device, w, w / 2));
    if (frame == 6 * int{Sprite::kSettleFrames}) settled = drawn;
    if (frame > 6 * int{Sprite::kSettleFrames}) {
      EXPECT_EQ(drawn, settled) << "frame " << frame;
    }
  }
}

TEST_F(SpriteAssetTest, ManyPicturesComingToRestShareTheirCopiesOutOverFrames) {
  ASSERT_TRUE(RenderSystem::Install(*engine, RenderOptions{}));
  RenderDevice& device = *RenderDevice::Current();
  Image big;
  big.width = big.height = 600;  // a third of a frame's copy budget each
  big.pixels.assign(600 * 600 * 4, 255);
  std::vector<std::shared_ptr<Sprite>> pictures;
  for (int i = 0; i < 6; ++i) pictures.push_back(Sprite::FromImage("Big" + std::to_string(i), big));
  auto drawAll = [&](int size) {
    int atSize = 0;
    for (auto& p : pictures) {
      const Texture* t = p->GetTexture(device, static_cast<float>(size), static_cast<float>(size));
      if (t && t->width == size) ++atSize;
    }
    return atSize;
  };
  engine->Step();
  EXPECT_EQ(drawAll(500), 6);  // first shown: every one at its size at once
  for (int size = 499; size > 480; --size) {  // zoomed out together
    engine->Step();
    drawAll(size);
  }
  std::vector<int> atSize;
  for (int i = 0; i < int{Sprite::kSettleFrames} + 6; ++i) {
    engine->Step();
    atSize.push_back(drawAll(400));
  }
  const int most = *std::max_element(atSize.begin(), atSize.end());
  EXPECT_EQ(atSize.back(), 6);
  // No frame made them all: each made as many as its budget holds.
  for (size_t i = 1; i < atSize.size(); ++i)
    EXPECT_LE(atSize[i] - atSize[i - 1], static_cast<int>(Sprite::kCopyPixelsPerFrame / (600 * 600)) + 1) << most;
}

TEST_F(SpriteAssetTest, ANewSceneLetsGoOfPicturesNothingHolds) {
  auto held = Sprite::Load("Things/Posed");
  // The result is dropped at once, which leaves the cache as the sole holder of Plain. TrimCache
  // returns how many such sprites it let go, while the one still held here stays cached.
  Sprite::Load("Things/Plain");
  EXPECT_EQ(Sprite::TrimCache(), 1u);
  EXPECT_EQ(Sprite::Load("Things/Posed"), held);
  // Asked for again, a dropped picture simply loads anew.
  EXPECT_TRUE(Sprite::Load("Things/Plain"));
}

TEST_F(RenderTest, OnlyAskedForFramesAreDrawnWhenSoInstalled) {
  RenderOptions ro;
  ro.width = kWidth;
  ro.height = kHeight;
  ro.drawOnlyWhenAsked = true;
  ASSERT_TRUE(RenderSystem::Install(*engine, ro));
  RenderSystem::clearColor = {0, 0, 0, 1};
  SpriteRenderer* r = Place(FlatSprite(10, 10), {0, 0, 0});
  // A request is good for one frame. The first shot uses it up, so the second shot shows the old
  // picture until another request is made.
  RenderSystem::RequestFrame();
  EXPECT_EQ(Pixel(Shot(), kWidth / 2, kHeight / 2).r, 255);
  // Moved away, but nobody asked: the screen still shows the last drawn frame.
  r->Owner()->localPosition = {100, 0, 0};
  EXPECT_EQ(Pixel(Shot(), kWidth / 2, kHeight / 2).r, 255);
  EXPECT_FALSE(RenderSystem::FrameDrawn());
  RenderSystem::RequestFrame();
  EXPECT_EQ(Pixel(Shot(), kWidth / 2, kHeight / 2).r, 0);
  EXPECT_TRUE(RenderSystem::FrameDrawn());
}
