// A frame meeting new pictures has them decoded on the picture workers and is
// drawn again once they are in: nothing may be missing from that first frame, and
// nothing may be touched once its sprite is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/PictureWorkers.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace decoding_aside_test {

using namespace engine;

constexpr int kScreenWidth = 160, kScreenHeight = 120;

using render_test::GradientPicture;

class DecodingAsideTest : public render_test::SpriteAssetTest {
 protected:
  void SetUp() override {
    SpriteAssetTest::SetUp();
    OpenScreen(kScreenWidth, kScreenHeight);
    auto* camera = GameObject::Create("Camera");
    camera->localPosition = {0, 0, -10};
    camera->AddComponent<Camera>()->orthographicSize = kScreenHeight / 20.f;  // ten pixels a unit
  }
  /// Writes Things/`name`.png, ten pixels to a world unit.
  void Write(const std::string& name, const Image& image) { WritePicture(name, image, 10); }
  void Place(const std::string& name, Vector3 at, float scale = 1.f) {
    auto* o = GameObject::Create(name);
    o->localPosition = at;
    o->localScale = {scale, scale, 1};
    o->AddComponent<SpriteRenderer>()->sprite = Sprite::Load("Things/" + name);
  }
  Image Shot() {
    Frames(1);
    return RenderDevice::Current()->Capture();
  }
};

TEST_F(DecodingAsideTest, TheFirstFrameShowsEveryNewPictureAsTheFramesAfterItDo) {
  // Pictures drawn at their size, at half their size, twice at one size, one larger
  // than the screen (kept in part), and one read in bands drawn by a pass of its own.
  Write("AtSize", GradientPicture(40, 20, true));
  Write("Halved", GradientPicture(40, 40, true));
  Write("Twice", GradientPicture(16, 16, true));
  Write("Background", GradientPicture(1100, 1000, true));
  Write("Banded", GradientPicture(1000, 1100, true));
  ASSERT_GE(size_t{1000} * 1100 * 4, Sprite::kBandedBytes);
  Place("Background", {0, 0, 5});
  Place("AtSize", {-4, 3, 0});
  Place("Halved", {3, 3, 0}, 0.5f);
  Place("Twice", {-5, -3, 0});
  Place("Twice", {5, -3, 0});
  auto banded = Sprite::Load("Things/Banded");
  RenderSystem::AddOverlayPass(10, [banded](RenderDevice& device) {
    const Vertex v[4] = {{{100, 80}, Color::White(), {0, 0}}, {{150, 80}, Color::White(), {1, 0}},
                         {{150, 115}, Color::White(), {1, 1}}, {{100, 115}, Color::White(), {0, 1}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    device.DrawGeometry(banded->GetTexture(device), v, kIndices);
  });

  const Image first = Shot();
  const Image later = Shot();
  EXPECT_EQ(first.pixels, later.pixels);
  // And the pictures are in it: no pixel is the clear colour.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t* p = first.At(x, y);
      ASSERT_FALSE(p[0] == 0 && p[1] == 0 && p[2] == 0) << x << "," << y;
    }
}

TEST_F(DecodingAsideTest, ASpriteLetGoOfWhileItsPictureIsDecodedAsideIsNotTouched) {
  Write("Gone", GradientPicture(40, 20, true));
  RenderDevice& device = *RenderDevice::Current();
  Sprite::BeginDecodingAside();
  {
    auto sprite = Sprite::Load("Things/Gone");
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->GetTexture(device, 20, 10)) << "handed to a worker, not made here";
    Sprite::ClearCache();
  }
  // Its picture may still be decoding: the frame has nothing left to make.
  EXPECT_FALSE(Sprite::FinishDecodingAside(device));
}

TEST_F(DecodingAsideTest, APictureThatCannotBeDecodedIsSaidOnceAndNotTriedAgain) {
  Write("Broken", GradientPicture(40, 20, true));
  // The header stands (its size is read at load), the compressed rows do not.
  const std::string file = assets + "/Things/Broken.png";
  std::string bytes = *FileAccess::ReadAllBytes(file, 1 << 20, nullptr);
  const size_t rows = bytes.find("IDAT") + 4;
  for (size_t i = rows + 2; i < rows + 40 && i < bytes.size(); ++i) bytes[i] = '\xff';
  ASSERT_TRUE(FileAccess::WriteAllText(file, bytes));
  Write("Fine", GradientPicture(16, 16, true));
  Place("Broken", {-3, 0, 0});
  Place("Fine", {3, 0, 0});
  LogCapture log;
  const Image first = Shot();
  Frames(3);
  EXPECT_EQ(log.Count("Things/Broken.png cannot be read"), 1u);
  EXPECT_TRUE(Sprite::Load("Things/Broken")->Empty());
  EXPECT_EQ(first.pixels, Shot().pixels) << "the picture that reads is drawn from the first frame on";
}

TEST_F(DecodingAsideTest, RowsReadAheadAreTheRowsReadHereWhoeverReadsThem) {
  Write("Tall", GradientPicture(300, 1000, true));
  const std::string file = assets + "/Things/Tall.png";
  using Bands = std::vector<std::pair<int, std::vector<uint8_t>>>;
  const auto into = [](Bands& out) {
    return [&out](const Image& rows, int firstRow) { out.emplace_back(firstRow, rows.pixels); };
  };
  Bands here;
  ASSERT_TRUE(Image::ReadPngInBands(file, 64, into(here)));
  ASSERT_GT(here.size(), Image::kBandsAhead) << "more bands than a worker reads ahead";
  for (const bool waitForTheWorker : {false, true}) {
    SCOPED_TRACE(waitForTheWorker ? "taken once a worker is ahead" : "taken at once");
    auto ahead = Image::ReadPngInBandsAhead(file, 64);
    // Another job queued after it ends only after a worker has begun the rows (or none exists).
    if (waitForTheWorker) PictureWorkers::Run([] {})->Finish();
    Bands taken;
    ASSERT_TRUE(Image::TakeBands(*ahead, into(taken)));
    EXPECT_EQ(taken, here);
  }
  // A file that cannot be read says so once, wherever it was read.
  LogCapture log;
  auto missing = Image::ReadPngInBandsAhead(assets + "/Things/Nothing.png", 64);
  Bands none;
  EXPECT_FALSE(Image::TakeBands(*missing, into(none)));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(log.Count("Nothing.png"), 1u);
}

TEST_F(DecodingAsideTest, RowsReadAheadForNobodyLeaveTheWorkersFree) {
  Write("Tall", GradientPicture(300, 1000, true));
  // Readers left untaken once the workers are on them, their bands queued for nobody.
  {
    std::vector<std::shared_ptr<Image::BandsAhead>> readers;
    for (int i = 0; i < PictureWorkers::kMostWorkers; ++i)
      readers.push_back(Image::ReadPngInBandsAhead(assets + "/Things/Tall.png", 64));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time enough to read a few bands
  }
  // Every worker comes free for other pictures: none waits for a taker that never comes.
  std::atomic<int> started = 0;
  std::atomic<bool> release = false;
  std::vector<std::shared_ptr<PictureJob>> held;
  for (int i = 0; i < PictureWorkers::Count(); ++i)
    held.push_back(PictureWorkers::Run([&] {
      ++started;
      while (!release) std::this_thread::yield();
    }));
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (started < PictureWorkers::Count() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  EXPECT_EQ(started, PictureWorkers::Count());
  release = true;
  for (auto& job : held) job->Finish();
}

TEST(PictureWorkersTest, AJobNoWorkerHasTakenRunsOnTheThreadThatWaitsForIt) {
  // Every worker busy until this thread lets them go.
  std::atomic<bool> release = false;
  std::atomic<int> started = 0;
  std::vector<std::shared_ptr<PictureJob>> busy;
  for (int i = 0; i < PictureWorkers::Count(); ++i)
    busy.push_back(PictureWorkers::Run([&] {
      ++started;
      while (!release) std::this_thread::yield();
    }));
  while (started < PictureWorkers::Count()) std::this_thread::yield();
  std::thread::id ranOn;
  auto job = PictureWorkers::Run([&ranOn] { ranOn = std::this_thread::get_id(); });
  job->Finish();  // with every worker held, waiting for a worker would never end
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  release = true;
  for (auto& b : busy) b->Finish();

  // Many jobs, each done once, whoever ran it.
  std::vector<int> done(64, 0);
  std::vector<std::shared_ptr<PictureJob>> jobs;
  for (size_t i = 0; i < done.size(); ++i) jobs.push_back(PictureWorkers::Run([&done, i] { ++done[i]; }));
  for (auto& j : jobs) j->Finish();
  EXPECT_EQ(std::count(done.begin(), done.end(), 1), static_cast<long>(done.size()));
}

}  // namespace decoding_aside_test
