// The main menu: the meadow, the pulsing logo, Tobrik, a big play button, the
// way to the saved houses, sound settings, the menu music and the loading screen.
#include "game/scenes/MainMenuScene.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"
#include "game/scenery/Sky.h"
#include "game/shell/AdmobManager.h"
#include "game/shell/Logo.h"
#include "game/shell/SceneLoader.h"
#include "game/scenes/BuildScenery.h"
#include "game/scenes/GrownUps.h"
#include "game/scenes/SceneSound.h"
#include "game/scenes/ScreenLayout.h"
#include "game/shell/SettingsController.h"
#include "game/shell/SoundManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace uikit;

// The meadow is 14 units high: the camera shows all of it, a little left of its
// middle so that the sun stands clear of the logo.
constexpr float kCameraSize = 7.f;
constexpr float kCameraX = -2.5f;
// An upright screen's menu is laid out this many canvas units wide.
constexpr float kUprightWidth = 720.f;
// The play button's sunny ring and Tobrik's disc, across, and the room Tobrik keeps
// from the ring beside it (a wide screen) or below it (an upright one).
constexpr float kPlayRingSize = 228.f;
constexpr float kTobrikDiscSize = 330.f;
constexpr float kBesidePlay = 12.f;
constexpr float kBelowPlay = 24.f;

void ButtonSound() {
  if (SoundManager::Instance) SoundManager::Instance->ButtonSound(1.f);
}

/// Asks the current scene's loader for `scene`; without one there is nowhere to go.
void GoTo(const char* scene) {
  if (!SceneLoader::Instance) {
    engine::Log::Info(std::string("There is no scene loader to take us to \"") + scene + "\".");
    return;
  }
  ButtonSound();
  SceneLoader::Instance->LoadScene(scene);
}

/// A flat round disc, drawn behind a picture to lift it off the meadow.
ui::Image* Disc(GameObject* o, engine::Color color) {
  auto* disc = o->AddComponent<ui::Image>();
  disc->color = color;
  disc->cornerRadius = kRound;
  disc->raycastTarget = false;
  return disc;
}

GameObject* Picture(const std::string& name, GameObject* parent, const std::string& sprite, Vector2 anchor,
                    Vector2 position, Vector2 size) {
  GameObject* o = Element(name, parent, anchor, position, size);
  auto* image = o->AddComponent<ui::Image>();
  image->SetSprite(sprite);
  image->preserveAspect = true;
  image->raycastTarget = false;
  return o;
}

}  // namespace

void AddLoadingScreen(GameObject* canvas) {
  if (!canvas) {
    engine::Log::Info("AddLoadingScreen: there is no canvas to put the loading screen on.");
    return;
  }
  // The loader sits on an object that stays active: hiding the screen must not stop its routine.
  GameObject* holder = Fill("Scene Loader", canvas);
  auto* loader = holder->AddComponent<SceneLoader>();

  GameObject* screen = Fill("Loading Screen", holder);
  auto* veil = screen->AddComponent<ui::Image>();  // also keeps touches off the scene on its way out
  veil->color = {kCream.r, kCream.g, kCream.b, 1};

  Picture("Logo", screen, "UI/Logo", {0.5f, 1}, {0, -92}, {400, 110});
  // Tobrik waits on a sunny disc above the bar.
  GameObject* disc = Element("Tobrik Disc", screen, {0.5f, 0.5f}, {0, 40}, {270, 270});
  Disc(disc, {kSun.r, kSun.g, kSun.b, 0.45f});
  Picture("Tobrik", disc, "UI/Tobrik", {0.5f, 0.5f}, {0, 6}, {250, 250});

  GameObject* bar = Element("Loading Bar", screen, {0.5f, 0.5f}, {0, -170}, {560, 74});
  Picture("Frame", bar, "UI/LoadingBarFrame", {0.5f, 0.5f}, {0, 0}, {560, 74});
  // The fill is uncovered from the left rather than squeezed: the slider stretches a
  // clipping area over a picture of fixed size.
  const Vector2 fillSize{533, 47};
  GameObject* fillArea = Element("Fill Area", bar, {0.5f, 0.5f}, {0, 0}, fillSize);
  GameObject* reveal = Fill("Reveal", fillArea);
  reveal->AddComponent<ui::Mask>()->showMaskGraphic = false;
  GameObject* fill = Element("Fill", reveal, {0, 0.5f}, {0, 0}, fillSize, {0, 0.5f});
  auto* fillImage = fill->AddComponent<ui::Image>();
  fillImage->SetSprite("UI/LoadingBarFill");
  fillImage->raycastTarget = false;

  auto* slider = bar->AddComponent<ui::Slider>();
  slider->minValue = 0;
  slider->maxValue = 1;
  // A bar to watch, not to drag; shown in its own colours all the same.
  slider->interactable = false;
  slider->disabledColor = engine::Color::White();
  slider->disabledSaturation = 1;
  slider->fillRect = RectOf(reveal);
  slider->SetValueWithoutNotify(0);

  loader->loadingScreen = screen;
  loader->loadingBar = slider;
  screen->SetActive(false);
}

ui::Button* AddBackToMenuButton(GameObject* parent, Vector2 centre, float size, std::function<bool()> mayLeave) {
  if (!parent) return nullptr;
  ui::Button* back = IconButton("Back Button", parent, "IconBack", {0, 0}, centre, size);
  back->onClick.AddListener([mayLeave = std::move(mayLeave)] {
    if (!mayLeave || mayLeave()) GoTo(kMainMenuScene);
  });
  return back;
}

void BuildMainMenuScene() {
  // One ads manager for the whole run, before anything else: it has started by
  // the time any other start step of the scene reaches it.
  AdmobManager::ForThisRun();

  engine::RenderSystem::clearColor = kSkyColour;

  // The world ---------------------------------------------------------------------
  GameObject* meadow = AddMeadow("Meadow");
  GameObject* cameraObject = GameObject::Create("Main Camera");
  // On a wide screen the camera comes back towards the middle, so the meadow reaches both
  // edges; wider still (a phone's browser), the meadow grows.
  const float halfWidth = kCameraSize * static_cast<float>(engine::Screen::width) /
                          static_cast<float>(std::max(1, engine::Screen::height));
  const float reach = std::max(0.f, kMeadowHalfWidth - halfWidth);
  cameraObject->localPosition = {std::clamp(kCameraX, -reach, reach), 0, -10};
  SpreadMeadow(meadow, cameraObject->localPosition.x, halfWidth);
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = kCameraSize;

  // Sound ---------------------------------------------------------------------------
  auto* settings = AddSceneSound();
  AddSceneMusic("MenuLoop");

  // The interface --------------------------------------------------------------------
  GameObject* canvas = GameObject::Create("Interface");
  canvas->AddComponent<engine::RectTransform>();
  auto* fit = canvas->AddComponent<engine::Canvas>();
  // An upright screen fits the menu to its width, so the logo and the buttons stand in a column
  // instead of running off both sides.
  const bool upright = engine::Screen::height > engine::Screen::width;
  if (upright) {
    fit->referenceResolution = {kUprightWidth, kUprightWidth * 16 / 9};
    fit->matchWidthOrHeight = 0;
  }
  const Vector2 canvasSize = fit->CanvasSize();
  const ScreenLayout layout = ScreenLayout::ForCanvas(canvas);
  const float gearSize = std::max(80.f, layout.Units(layout.grownUp + 1));
  const float gearAt = layout.Units(layout.margin) + gearSize / 2;

  // Upright, the logo comes down below the gear's corner.
  const float logoWidth = std::min(640.f, canvasSize.x - 2 * layout.Units(layout.margin));
  const float logoTop = upright ? 2 * gearAt + 16 : 40;
  GameObject* logo = Picture("Logo", canvas, "UI/Logo", {0.5f, 1}, {0, -logoTop - logoWidth * 176 / 640 / 2},
                             {logoWidth, logoWidth * 176 / 640});
  canvas->AddComponent<Logo>()->_logo = logo;

  // Play: big, round and in the middle, with a sunny ring to say "start here".
  const float playY = upright ? 20.f : -60.f;
  // Tobrik greets from the left, on a soft sunny disc. On a squarer screen he steps left,
  // so he never stands in front of the play button; upright, he stands below it.
  const float tobrikX =
      upright ? 190.f
              : std::clamp(canvasSize.x / 2 - kPlayRingSize / 2 - kBesidePlay - kTobrikDiscSize / 2, 150.f, 250.f);
  const float tobrikY =
      upright ? std::min(230.f, canvasSize.y / 2 + playY - kPlayRingSize / 2 - kBelowPlay - kTobrikDiscSize / 2)
              : 230.f;
  GameObject* tobrikDisc =
      Element("Tobrik Disc", canvas, {0, 0}, {tobrikX, tobrikY}, {kTobrikDiscSize, kTobrikDiscSize});
  Disc(tobrikDisc, {1, 1, 1, 0.55f});
  Picture("Tobrik", tobrikDisc, "UI/Tobrik", {0.5f, 0.5f}, {0, 8}, {310, 310});

  GameObject* ring = Element("Play Ring", canvas, {0.5f, 0.5f}, {0, playY}, {kPlayRingSize, kPlayRingSize});
  Disc(ring, kSun);
  ui::Button* play = IconButton("Play Button", canvas, "IconPlay", {0.5f, 0.5f}, {0, playY}, 200);
  play->onClick.AddListener([] { GoTo(kBuildScene); });

  // My houses: only once the viewing screen is part of the game. Beside Play on a wide
  // screen; upright, at Tobrik's side below it.
  const float housesSize = std::max(120.f, layout.Units(layout.target + 3));
  const Vector2 housesAnchor = upright ? Vector2{1, 0} : Vector2{0.5f, 0.5f};
  const Vector2 housesAt = upright ? Vector2{-std::max(gearAt, 90 + housesSize / 2), tobrikY}
                                   : Vector2{160 + housesSize / 2 + layout.Units(layout.gap), -90};
  ui::Button* houses = IconButton("Houses Button", canvas, "IconHome", housesAnchor, housesAt, housesSize);
  houses->onClick.AddListener([] { GoTo(kViewingScene); });

  GameObject* settingsScreen = AddSettingsScreen(canvas, settings);
  ui::Button* settingsButton =
      IconButton("Settings Button", canvas, "IconSettings", {1, 1}, {-gearAt, -gearAt}, gearSize);
  engine::Ref<GameObject> settingsRef(settingsScreen);
  settingsButton->onClick.AddListener([settingsRef] {
    ButtonSound();
    if (settingsRef) settingsRef->SetActive(true);
  });
  // The settings card stays over the buttons, the loading screen over everything.
  settingsScreen->SetSiblingIndex(canvas->ChildCount() - 1);
  // Grown-ups only: the settings behind the question, the rating prompt, the reminder.
  AddParentalGate(canvas, settingsButton, settingsScreen);
  AddRatingPrompt(canvas);
  AddReminder();
  AddLoadingScreen(canvas);
}

}  // namespace game
