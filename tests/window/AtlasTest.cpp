// Pictures drawn from shared atlas pages in a real GL window (an X server of
// its own, Mesa's llvmpipe here) look as they do from textures of their own:
// at their size, scaled (where filtering reads past a picture's edge), turned
// and tinted, beside pictures of other colours on the same page; a part's copy
// remade at a new size draws as itself; a page grown to take more pictures
// keeps those it had; and the frame takes few calls.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/SdlRenderDevice.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

/// Xvfb on a display it picks itself; ended with the object.
class AtlasXServer {
 public:
  AtlasXServer() {
    const std::string file = ::testing::TempDir() + "atlas-display-" + std::to_string(::getpid());
    std::remove(file.c_str());
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      const std::string command = "exec Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null >'" + file + "'";
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 200 && display_.empty(); ++i) {
      std::this_thread::sleep_for(50ms);
      std::ifstream in(file);
      std::string line;
      if (std::getline(in, line) && in.good()) display_ = ":" + line;
    }
    std::remove(file.c_str());
  }
  ~AtlasXServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

/// A picture of stripes in its own colours, its edge soft (alpha falling off),
/// so that what filtering reads at the edge shows.
Image Stripes(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Image image;
  image.width = w;
  image.height = h;
  image.pixels.reserve(static_cast<size_t>(w) * h * 4);
  for (int i = 0; i < w * h; ++i) {
    const int x = i % w, y = i / w;
    const int shade = (x / 3 + y / 5) % 2 ? 2 : 1;
    const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
    const uint8_t alpha = static_cast<uint8_t>(edge >= 2 ? 255 : 120 + 60 * edge);
    for (const uint8_t channel : {static_cast<uint8_t>(r / shade), static_cast<uint8_t>(g / shade),
                                  static_cast<uint8_t>(b / shade), alpha})
      image.pixels.push_back(channel);
  }
  return image;
}

struct Placed {
  Image picture;
  float x, y, scale, turn;
  Color tint;
};

void Draw(RenderDevice& device, const Texture* texture, const Placed& p) {
  const float w = static_cast<float>(p.picture.width) * p.scale, h = static_cast<float>(p.picture.height) * p.scale;
  const float c = std::cos(p.turn), s = std::sin(p.turn);
  const Vector2 centre{p.x + w / 2, p.y + h / 2};
  auto corner = [&](float dx, float dy) { return Vector2{centre.x + dx * c - dy * s, centre.y + dx * s + dy * c}; };
  const Vertex v[4] = {{corner(-w / 2, -h / 2), p.tint, {0, 0}},
                       {corner(w / 2, -h / 2), p.tint, {1, 0}},
                       {corner(w / 2, h / 2), p.tint, {1, 1}},
                       {corner(-w / 2, h / 2), p.tint, {0, 1}}};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  device.DrawGeometry(texture, v, kQuad);
}

/// The largest difference of any channel of any pixel, and where.
struct Difference {
  int most = 0, x = -1, y = -1;
};
Difference Compare(const Image& a, const Image& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) return {255, -1, -1};
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int k = 0; k < 3; ++k) {
        const int diff = std::abs(a.At(x, y)[k] - b.At(x, y)[k]);
        if (diff > d.most) d = {diff, x, y};
      }
  return d;
}

class AtlasWindow : public ::testing::Test {
 protected:
  // Filtering the same texels from a page instead of a texture of their own may
  // round a step apart.
  static constexpr int kTolerance = 2;

  void SetUp() override {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb here";
    x = std::make_unique<AtlasXServer>();
    ASSERT_FALSE(x->Display().empty()) << "the X server did not start";
    setenv("DISPLAY", x->Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    device = SdlRenderDevice::CreateWindow("atlas", 320, 240);
    ASSERT_TRUE(device) << "no window could be opened";
    if (!device->UsesAtlases()) GTEST_SKIP() << "no accelerated renderer here: the window draws in software";
  }
  void TearDown() override {
    device.reset();
    x.reset();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
  }
  /// The scene drawn from textures made now (on pages or not, as the device is set).
  Image Frame(const std::vector<Placed>& scene, int* calls = nullptr) {
    std::vector<std::shared_ptr<Texture>> textures;
    for (const Placed& p : scene) textures.push_back(device->CreateTexture(p.picture));
    device->Clear({0.2f, 0.3f, 0.4f, 1});
    for (size_t i = 0; i < scene.size(); ++i) {
      Draw(*device, textures[i].get(), scene[i]);
      if (i == 2) {
        // A flat shape between pictures: the page's batch ends and begins again.
        const Vertex flat[3] = {{{10, 200}, {1, 0.5f, 0, 0.7f}, {}}, {{80, 150}, {1, 0.5f, 0, 0.7f}, {}},
                                {{90, 230}, {1, 0.5f, 0, 0.7f}, {}}};
        device->DrawGeometry(nullptr, flat, {});
      }
    }
    Image shot = device->Capture();
    device->Present();
    if (calls) *calls = device->DrawCallsLastFrame();
    return shot;
  }

  std::unique_ptr<AtlasXServer> x;
  std::unique_ptr<SdlRenderDevice> device;
};

}  // namespace

TEST_F(AtlasWindow, AFrameFromPagesIsTheFrameFromTexturesOfTheirOwn) {
  // Bright neighbours of contrasting colours, several of them scaled up, where a
  // page without its gutter would bleed one into the next.
  const std::vector<Placed> scene = {
      {Stripes(40, 30, 255, 0, 0), 10, 10, 1.f, 0, {1, 1, 1, 1}},
      {Stripes(41, 30, 0, 255, 0), 60, 10, 1.7f, 0, {1, 1, 1, 1}},
      {Stripes(20, 44, 0, 0, 255), 140, 12, 2.3f, 0.4f, {1, 1, 1, 1}},
      {Stripes(33, 17, 255, 255, 0), 200, 150, 1.5f, 0, {0.5f, 1, 1, 0.8f}},
      {Stripes(17, 33, 255, 0, 255), 12, 90, 0.6f, 0, {1, 1, 1, 1}},
      {Stripes(600, 20, 0, 255, 255), -100, 120, 0.5f, 0, {1, 1, 1, 1}},  // too large for a page
  };
  const auto large = device->CreateTexture(scene.back().picture);
  EXPECT_FALSE(static_cast<const SdlTexture*>(large.get())->page) << "a picture too large for a page has its own";
  int pageCalls = 0, ownCalls = 0;
  const Image fromPages = Frame(scene, &pageCalls);
  device->UseAtlases(false);
  const Image ownTextures = Frame(scene, &ownCalls);
  const Difference d = Compare(fromPages, ownTextures);
  std::printf("pages: %d calls, own textures: %d calls, most apart %d\n", pageCalls, ownCalls, d.most);
  EXPECT_LE(d.most, kTolerance) << "at " << d.x << "," << d.y;
  // One call for the pictures before the flat shape, one for it, one after it,
  // one for the large picture; a call per picture from textures of their own.
  EXPECT_LE(pageCalls, 4);
  EXPECT_GT(ownCalls, pageCalls + 1);
  // The pictures are gone: their page is let go of at the end of a frame.
  device->Present();
  EXPECT_EQ(device->AtlasPages(), 0u);
}

TEST_F(AtlasWindow, APartWhoseCopyIsRemadeAtANewSizeDrawsAsItself) {
  // A part shown at one size, then its copy remade at another (zoomed), the old
  // copy let go of first so its place on the page is free for the next one.
  const Placed before{Stripes(48, 36, 255, 60, 0), 40, 40, 1.f, 0, {1, 1, 1, 1}};
  const Placed neighbour{Stripes(30, 36, 0, 60, 255), 120, 40, 1.f, 0, {1, 1, 1, 1}};
  auto first = device->CreateTexture(before.picture);
  auto beside = device->CreateTexture(neighbour.picture);
  device->Clear({0.2f, 0.3f, 0.4f, 1});
  Draw(*device, first.get(), before);
  Draw(*device, beside.get(), neighbour);
  device->Present();
  const RectInt oldPlace = static_cast<const SdlTexture*>(first.get())->region;
  first.reset();

  const Placed after{Stripes(44, 33, 40, 255, 90), 40, 40, 1.25f, 0, {1, 1, 1, 1}};
  auto remade = device->CreateTexture(after.picture);
  const auto* onPage = static_cast<const SdlTexture*>(remade.get());
  ASSERT_TRUE(onPage->page);
  EXPECT_EQ(onPage->region.x, oldPlace.x) << "the new copy takes the old one's place";
  EXPECT_EQ(onPage->region.y, oldPlace.y);
  device->Clear({0.2f, 0.3f, 0.4f, 1});
  Draw(*device, remade.get(), after);
  Draw(*device, beside.get(), neighbour);
  const Image fromPage = device->Capture();
  device->Present();

  device->UseAtlases(false);
  auto own = device->CreateTexture(after.picture);
  auto ownBeside = device->CreateTexture(neighbour.picture);
  device->Clear({0.2f, 0.3f, 0.4f, 1});
  Draw(*device, own.get(), after);
  Draw(*device, ownBeside.get(), neighbour);
  const Difference d = Compare(fromPage, device->Capture());
  EXPECT_LE(d.most, kTolerance) << "at " << d.x << "," << d.y;
}

TEST_F(AtlasWindow, PicturesPlacedBeforeTheirPageGrewDrawFromTheGrownPage) {
  // More pictures than the first page holds: it grows, its pictures copied across.
  std::vector<Placed> scene;
  for (int i = 0; i < 36; ++i)
    scene.push_back({Stripes(200, 180, static_cast<uint8_t>(40 + i * 6), static_cast<uint8_t>(255 - i * 7),
                             static_cast<uint8_t>(i % 2 ? 255 : 0)),
                     static_cast<float>(i % 9) * 34.f, static_cast<float>(i / 9) * 32.f + 10.f, 0.16f, 0,
                     {1, 1, 1, 1}});
  int calls = 0;
  const Image fromPage = Frame(scene, &calls);
  device->UseAtlases(false);
  const Image ownTextures = Frame(scene);
  const Difference d = Compare(fromPage, ownTextures);
  EXPECT_LE(d.most, kTolerance) << "at " << d.x << "," << d.y;
  EXPECT_LE(calls, 3) << "all on one page";
}
