// The platform in a window on SDL's dummy video driver (the tests' environment):
// events pushed into SDL's queue reach the game as the desktop would send them.
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/FingerMap.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Opens a real window through the platform, renderer and sound systems, then stands in for the
// desktop by putting SDL events in SDL's own queue. A test pushes its events, runs a frame so that
// the engine takes them in, and then reads the outcome from the engine's state and often from SDL
// as well, so that the two must agree. Events pushed together are met in the same frame, which
// some tests depend on. The last two tests need no window and check plain lookups.
class PlatformTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Filled in before the base set-up runs; TheSystemKnowsTheGameByItsName expects the second
    // string back as SDL's app name.
    options.app = {"zorvanta", "Zorvanta", "1"};
    EngineTest::SetUp();
    OpenWindow({});
  }
  // An empty `fullscreen` leaves the choice to the saved setting, a value overrides it. Called
  // again after RestartEngine, since the new engine needs its systems installed anew.
  void OpenWindow(std::optional<bool> fullscreen) {
    std::string problem;
    ASSERT_TRUE(Platform::Install(*engine, {.headless = false, .fullscreen = fullscreen}, problem)) << problem;
    RenderOptions ro;
    ro.headless = false;
    ro.width = 640;
    ro.height = 400;
    ASSERT_TRUE(RenderSystem::Install(*engine, ro));
    AudioSystem::Install(*engine, false);
    // What a new window goes through as it opens is not the test's.
    Frames(2);
  }
  // Asked of the current device each time and not kept, because a test that restarts the engine
  // gets another window.
  SDL_Window* Window() { return dynamic_cast<SdlRenderDevice*>(RenderDevice::Current())->Window(); }
  void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(Window());
    // SDL copies the event into its queue, so a local one is enough.
    SDL_PushEvent(&e);
  }
  // A pushed event does not change SDL's own keyboard state, so the modifier has to travel inside
  // the event.
  void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.windowID = SDL_GetWindowID(Window());
    SDL_PushEvent(&e);
  }
  // SDL gives touch positions as fractions of the window, 0 to 1, not as pixels.
  void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  // Asks for a frame first, so that false means the frame was held back and not that there was
  // nothing new to draw. The frame it runs also takes in the events pushed before the call.
  bool Shown() {
    RenderSystem::RequestFrame();
    Frames(1);
    return RenderSystem::FrameDrawn();
  }
};

TEST_F(PlatformTest, AWindowThatGoesAwayHoldsFramesAndSoundAndFreesTheScreenSaver) {
  if (!AudioSystem::HasSoundDevice()) GTEST_SKIP() << "no sound device here";
  auto* speaker = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  speaker->outputGroup = AudioGroup::Music;
  speaker->clip = AudioClip::Load("Music/MenuLoop");
  // Looping keeps the music going through all three cases, so it is still current at the end of
  // each.
  speaker->loop = true;
  speaker->Play();
  struct Case {
    Uint8 away, back;
  };
  for (const Case c :
       {Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
        Case{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}}) {
    SCOPED_TRACE(static_cast<int>(c.away));
    ASSERT_TRUE(Shown());
    ASSERT_FALSE(SDL_IsScreenSaverEnabled());
    PushWindowEvent(c.away);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Platform::Away());
    EXPECT_TRUE(AudioSystem::Paused());
    // SDL_mixer counts a paused channel as playing too, so equal counts mean that none still
    // sounds. They are also equal at 0 and 0, hence the separate check of the music.
    EXPECT_EQ(Mix_Paused(-1), Mix_Playing(-1)) << "every sound that plays is held";
    EXPECT_EQ(Mix_PausedMusic(), 1) << "the music (streamed, not on a channel) is held";
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());

    PushWindowEvent(c.back);
    // No frame runs between this call and the next check, so the call itself must take in the
    // event that ends the absence.
    Platform::WaitForEvents(0);
    EXPECT_FALSE(Platform::Away());
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(AudioSystem::Paused());
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(AudioSystem::CurrentMusic().has_value());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  }
}

// Minimized and out of focus are separate reasons: restoring the window ends the first and leaves
// the second. A single flag cleared by whichever return came first would fail the first check.
TEST_F(PlatformTest, AWindowStaysHeldUntilEveryReasonForBeingAwayIsGone) {
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  Frames(1);
  EXPECT_TRUE(Platform::Away()) << "restored but still behind another window";
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(1);
  EXPECT_FALSE(Platform::Away());
  EXPECT_TRUE(Shown());
}

TEST_F(PlatformTest, AWindowHiddenAndShownInOneGoIsNeverHeld) {
  // What a window manager does to a new window as it takes it in.
  int leavings = 0;
  engine->AddLeavingListener([&](Engine::Leaving) { ++leavings; });
  // Both events are queued before Shown runs its frame, so what counts is the state once the queue
  // is empty, not each event as it comes.
  PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(Platform::Away());
  EXPECT_EQ(leavings, 0) << "the game was not sent away";
  EXPECT_EQ(Log::Count("the game waits"), 0u);
}

TEST_F(PlatformTest, KeysSwitchFullScreenAndTheChoiceIsKept) {
  struct Step {
    SDL_Keycode key;
    Uint16 mod;
    bool fullscreen;
  };
  // The steps build on one another: F11 switches either way, Escape only leaves full screen, and
  // Enter switches only with Alt held. So plain Return in the fifth step leaves full screen on,
  // and the Escape after it turns it off.
  for (const Step s :
       {Step{SDLK_F11, KMOD_NONE, true}, Step{SDLK_F11, KMOD_NONE, false}, Step{SDLK_ESCAPE, KMOD_NONE, false},
        Step{SDLK_RETURN, KMOD_LALT, true}, Step{SDLK_RETURN, KMOD_NONE, true}, Step{SDLK_ESCAPE, KMOD_NONE, false},
        Step{SDLK_KP_ENTER, KMOD_RALT, true}, Step{SDLK_RETURN, KMOD_RALT, false}}) {
    SCOPED_TRACE(SDL_GetKeyName(s.key));
    PushKey(s.key, s.mod);
    Frames(1);
    EXPECT_EQ(Platform::Fullscreen(), s.fullscreen);
    // The desktop full-screen flag is made of more than one bit and includes that of ordinary full
    // screen, so the masked value is compared whole.
    EXPECT_EQ((SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
              s.fullscreen);
    // The default of -1 tells a choice never stored from a stored 0.
    EXPECT_EQ(Prefs::GetInt(Platform::kFullscreenKey, -1), s.fullscreen ? 1 : 0);
  }
}

TEST_F(PlatformTest, TheNextStartOpensAsTheLastChoiceUnlessTheCommandLineSays) {
  struct Case {
    bool chosen;
    std::optional<bool> commandLine;
    bool opens;
  };
  for (const Case c : {Case{true, std::nullopt, true}, Case{false, std::nullopt, false}, Case{true, false, false},
                       Case{false, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.chosen << " " << c.commandLine.value_or(-1));
    Platform::SetFullscreen(c.chosen);
    Prefs::Save();
    RestartEngine();
    OpenWindow(c.commandLine);
    EXPECT_EQ(Platform::Fullscreen(), c.opens);
    EXPECT_EQ((SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP, c.opens);
    // What the command line asked for is stored as well: chosen true but opened with false, the
    // setting ends as 0.
    EXPECT_EQ(Prefs::GetInt(Platform::kFullscreenKey, -1), c.opens ? 1 : 0);
  }
}

TEST_F(PlatformTest, FingersGetSmallIdsAndTheMouseCopiesOfTouchesAreDropped) {
  PushFinger(SDL_FINGERDOWN, 90'000'001, 0.25f, 0.5f);
  SDL_Event copy{};
  copy.type = SDL_MOUSEBUTTONDOWN;
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&copy);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // In the 640 x 400 window, 0.25 of the width is 160 and 0.5 of the height is 200.
  EXPECT_EQ(Input::GetTouch(0).position.x, 160.f);
  EXPECT_EQ(Input::GetTouch(0).position.y, 200.f);
  PushFinger(SDL_FINGERUP, 90'000'001, 0.25f, 0.5f);
  PushFinger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);  // never went down: nothing
  Frames(2);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(PlatformTest, TheSystemKnowsTheGameByItsName) {
  // The screen saver's inhibitor and the sound server name the program after this.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_APP_NAME), "Zorvanta");
}

TEST_F(PlatformTest, ClosingTheWindowQuits) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Frames(1);
  // Quitting is a request the engine notes; the frame still returns, so it can be checked here.
  EXPECT_TRUE(engine->QuitRequested());
}

// Finger 500 gets 0 and 7 gets 1. Once 500 lifts, 9 takes the free 0, so 500 coming back finds 0
// and 1 held and gets 2.
TEST(FingerMap, TheLowestFreeIdIsGivenAndAFingerKeepsItsOwn) {
  FingerMap map;
  EXPECT_EQ(map.Down(500), 0);
  EXPECT_EQ(map.Down(7), 1);
  EXPECT_EQ(map.Down(500), 0);
  map.Up(500);
  EXPECT_EQ(map.Find(500), -1);
  EXPECT_EQ(map.Down(9), 0);
  EXPECT_EQ(map.Down(500), 2);
  EXPECT_EQ(map.Find(7), 1);
}

TEST(PlatformDrivers, OnlyDriversThatDrawNowhereAreInvisible) {
  for (const char* name : {"offscreen", "dummy", "evdev"}) EXPECT_TRUE(Platform::IsInvisibleVideoDriver(name)) << name;
  for (const char* name : {"x11", "wayland", "KMSDRM", "emscripten"})
    EXPECT_FALSE(Platform::IsInvisibleVideoDriver(name)) << name;
}

}  // namespace
