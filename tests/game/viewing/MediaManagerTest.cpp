/*
 * Checks the photo a player can share from the viewing scene: that the grown-ups' question comes
 * first, that the file is a plain RGB PNG of the screen, and that the controls and the flash stay
 * out of it. The fixture saves one house, opens the scene and loads it, then keeps the two canvas
 * groups whose alpha and touch blocking show how far the photo has got. Tests reach the photo
 * either through the gate by taps or by calling TakeScreenshot directly, then read the outcome
 * from the service log, the played sounds and the PNG on disk.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/ServiceLog.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/MediaManager.h"
#include "game/shell/ParentalGatePro.h"
#include "ViewingFixture.h"

namespace viewing_test {
namespace {

using game::MediaManager;

uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  // The cast keeps a byte above 127 from being sign-extended and filling the upper bits with ones.
  // Bytes 00 00 05 00 give 0, 0, 5, then 5 << 8 | 0 = 1280. There is no bounds check, so at + 3
  // must lie inside the string.
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

class ScreenshotTest : public ViewingTest {
 public:
  void SetUp() override {
    ViewingTest::SetUp();
    WriteSlot("Slot1", {game::GODetails("Bench", {0, 0, -4}, engine::Color::White(), 5, {2, 2, 1})});
    OpenScene();
    // Load takes no argument to say which house, so the slot has to be selected first.
    engine::ui::EventSystem::Current()->SetSelectedGameObject(Find("Slots/Slot1"));
    loader->Load();
    Seconds(6);
    media = world().FindObjectOfType<MediaManager>();
    ASSERT_NE(media, nullptr);
    controls = media->canvas2.Get();
    flash = media->canvas.Get();
    ASSERT_EQ(controls->alpha, 1.f);
  }
  /// Taps share and answers the grown-ups' question, as a grown-up would.
  void PassGate() {
    Tap(Find("Share Button"));
    Seconds(0.3f);
    // A failed ASSERT below leaves only this helper; the calling test still goes on to its own
    // checks.
    game::ParentalGatePro* gate = game::ParentalGatePro::Current();
    ASSERT_NE(gate, nullptr);
    for (int i = 0; i < gate->RightQuestionsToAgree; ++i) {
      // Looked up again on each pass, so the right answer may move to another button between
      // questions.
      Tap(gate->CorrectAnswerButton());
      Seconds(0.1f);
    }
    Tap(Find("Grown-ups Canvas/Parental Gate/Card/Success Panel/Continue Button"));
    Seconds(0.5f);
  }
  MediaManager* media = nullptr;
  engine::CanvasGroup* controls = nullptr;
  engine::CanvasGroup* flash = nullptr;
};

TEST_F(ScreenshotTest, TheShareButtonAsksTheGrownUpsBeforeAnythingLeavesTheGame) {
  Tap(Find("Share Button"));
  Seconds(0.5f);
  game::ParentalGatePro* gate = game::ParentalGatePro::Current();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->Owner()->ActiveInHierarchy()) << "the grown-ups' question comes first";
  EXPECT_EQ(engine::ServiceLog::Count("share"), 0u);
  // No file yet either: the picture is taken after the gate is passed, not before and then held
  // back.
  EXPECT_FALSE(engine::FileAccess::ReadAllBytes(MediaManager::ScreenshotPath()));
  // A wrong answer keeps the share sheet shut.
  GameObject* answers = gate->CorrectAnswerButton()->Parent();
  // Picks a wrong answer: child 0, or child 1 when child 0 is the right one.
  Tap(answers->Child(answers->Child(0) == gate->CorrectAnswerButton() ? 1 : 0));
  Seconds(0.2f);
  Tap(Find("Grown-ups Canvas/Parental Gate/Card/Fail Panel/Fail OK"));
  Seconds(0.5f);
  EXPECT_EQ(engine::ServiceLog::Count("share"), 0u);
  EXPECT_FALSE(gate->Owner()->ActiveInHierarchy());
  // Asked again and passed, the photo goes to the share sheet once.
  PassGate();
  EXPECT_EQ(engine::ServiceLog::Count("share"), 1u);
  EXPECT_EQ(controls->alpha, 1.f) << "the controls are back after the photo";
}

TEST_F(ScreenshotTest, ThePhotoIsAnRgbPngOfTheScreenSizeHandedToTheShareSheet) {
  PassGate();
  const std::string path = MediaManager::ScreenshotPath();
  EXPECT_EQ(path, engine::AppFolders::TemporaryCache() + "/Screenshot.png");
  const auto bytes = engine::FileAccess::ReadAllBytes(path);
  ASSERT_TRUE(bytes);
  // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together, so the
  // offsets read below are all inside. Width sits at 8 + 4 (length) + 4 (type) = 16, height at 20.
  ASSERT_GT(bytes->size(), 33u);
  EXPECT_EQ(bytes->substr(1, 3), "PNG");
  EXPECT_EQ(BigEndian(*bytes, 16), static_cast<uint32_t>(kWidth));
  EXPECT_EQ(BigEndian(*bytes, 20), static_cast<uint32_t>(kHeight));
  EXPECT_EQ(static_cast<int>((*bytes)[24]), 8) << "8 bits a channel";
  EXPECT_EQ(static_cast<int>((*bytes)[25]), 2) << "truecolour without alpha";
  EXPECT_EQ(engine::ServiceLog::Count("share", path + " | Zorvanta | Look at my beautiful house in zorvanta!"), 1u);
  EXPECT_EQ(engine::ServiceLog::Count("share"), 1u);
}

TEST_F(ScreenshotTest, TheControlsAreOutOfThePictureAndComeBackAfterTheFlash) {
  // What the share button's spot looks like with the controls on screen.
  const engine::Vector2 spot = Find("Share Button")->GetComponent<engine::RectTransform>()->ScreenCenter();
  const int sx = static_cast<int>(spot.x), sy = static_cast<int>(spot.y);
  engine::RenderSystem::RequestFrame();
  engine->Step();
  const engine::Image shown = engine::RenderDevice::Current()->Capture();

  // Forgets earlier sounds, so the shutter must be the only entry, at index 0.
  engine::AudioSystem::ClearPlayed();
  media->TakeScreenshot();
  EXPECT_EQ(controls->alpha, 0.f) << "hidden at once";
  EXPECT_FALSE(flash->blocksRaycasts);
  engine->Step();  // drawn without them, then captured
  engine->Step();  // the flash begins
  EXPECT_TRUE(flash->blocksRaycasts) << "nothing is pressed during the flash";
  ASSERT_EQ(engine::AudioSystem::Played().size(), 1u) << "the shutter comes after the share request";
  EXPECT_EQ(engine::AudioSystem::Played()[0].clip, "Sounds/CameraShutter");
  EXPECT_EQ(controls->alpha, 0.f);
  // The share count of 1 further down proves this call started no second photo.
  media->TakeScreenshot();  // a second press meanwhile is ignored
  Seconds(0.3f);
  EXPECT_EQ(controls->alpha, 1.f);
  EXPECT_EQ(flash->alpha, 0.f);
  EXPECT_FALSE(flash->blocksRaycasts);
  EXPECT_TRUE(controls->interactable);
  EXPECT_FALSE(media->IsTakingScreenshot());
  EXPECT_EQ(engine::ServiceLog::Count("share"), 1u);

  auto photo = engine::Image::LoadPng(MediaManager::ScreenshotPath());
  ASSERT_TRUE(photo);
  const uint8_t* withControls = shown.At(sx, sy);
  const uint8_t* inPhoto = photo->At(sx, sy);
  EXPECT_FALSE(withControls[0] == inPhoto[0] && withControls[1] == inPhoto[1] && withControls[2] == inPhoto[2])
      << "the share button is not in the photo";
  // Nor is the flash: the photo is not a white sheet.
  bool allWhite = true;
  // Samples every seventh pixel both ways and stops at the first one that is not pure white.
  for (int y = 0; y < photo->height && allWhite; y += 7)
    for (int x = 0; x < photo->width && allWhite; x += 7) {
      const uint8_t* p = photo->At(x, y);
      allWhite = p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
  EXPECT_FALSE(allWhite);
}

}  // namespace
}  // namespace viewing_test
