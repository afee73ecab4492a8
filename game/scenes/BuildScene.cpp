// The build scene: the building area and its follow camera, the side panel with
// its mode and category toggles and the nine selection panels, the erase and
// hide toggles, zoom, the garden tools, settings, sound and ads.
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/build/ButtonHandler.h"
#include "game/build/EventManager.h"
#include "game/build/Instantiator.h"
#include "game/build/SortingList.h"
#include "game/build/Subscriber.h"
#include "game/manipulation/DragController.h"
#include "game/scenes/BuildScenery.h"
#include "game/scenes/BuildTutorial.h"
#include "game/scenes/GrownUps.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SavePanel.h"
#include "game/scenes/SceneSound.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"
#include "game/shell/AdmobManager.h"
#include "game/shell/SettingsController.h"
#include "game/shell/SoundManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace uikit;

constexpr float kDefaultZoom = 6.5f;
constexpr float kZoomIn = 4.f;
constexpr float kZoomOut = 9.f;
constexpr float kContentShift = 19.f;

struct CategorySlot {
  const char* name;      // the toggle's name
  const char* icon;      // its picture in assets/UI
  engine::Ref<ui::Toggle> EventManager::*field;
};

// Panel numbers follow the catalogue table: base, background, foundation, wall,
// roof, door, window, garden, then the palette.
constexpr std::array<CategorySlot, 8> kCategories = {{
    {"Base Toggle", "IconBase", &EventManager::baseCategory},
    {"Background Toggle", "IconBackground", &EventManager::backgroundCategory},
    {"Foundation Toggle", "IconFoundation", &EventManager::foundationCategory},
    {"Wall Toggle", "IconWall", &EventManager::wallCategory},
    {"Roof Toggle", "IconRoof", &EventManager::roofCategory},
    {"Door Toggle", "IconDoor", &EventManager::doorCategory},
    {"Window Toggle", "IconWindow", &EventManager::windowCategory},
    {"Garden Toggle", "IconGarden", &EventManager::gardenCategory},
}};

GameObject* MakeGrid(GameObject* scroll, bool palette) {
  GameObject* grid = GameObject::Create("Grid", scroll);
  grid->tag = "Grid";
  auto* rect = grid->AddComponent<engine::RectTransform>();
  rect->SetAnchors({0, 1}, {1, 1});
  rect->pivot = {0.5f, 1};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {0, 100};
  auto* layout = grid->AddComponent<ui::GridLayoutGroup>();
  layout->cellSize = palette ? Vector2{60, 60} : Vector2{96, 96};
  layout->spacing = palette ? Vector2{8, 10} : Vector2{8, 8};
  layout->padding = {6, 6, 10, 10};
  layout->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = palette ? 3 : 2;
  layout->childAlignment = ui::TextAnchor::UpperCenter;
  grid->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  return grid;
}

template <class Call>
void OnClick(ui::Button* button, Call call) {
  button->onClick.AddListener(call);
}

}  // namespace

void BuildBuildScene() {
  // One ads manager for the whole run, before anything else: it has started by
  // the time any other start step of the scene reaches it.
  AdmobManager::ForThisRun();

  engine::RenderSystem::clearColor = engine::Color::FromBytes(0xBF, 0xE6, 0xFA);

  // The world ------------------------------------------------------------------
  GameObject* building = GameObject::Create("Building");
  building->tag = "GameScene";

  // A meadow far behind the building, so an empty scene already looks like somewhere;
  // a background the child picks is drawn in front of it.
  AddMeadow("Scenery");

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->localPosition = {0, 0, -10};
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = kDefaultZoom;
  auto* follow = cameraObject->AddComponent<engine::FollowCamera>();
  follow->target = building;
  follow->damping = 0.35f;
  AddBuildScenery(building, cameraObject);

  // Controllers ------------------------------------------------------------------
  GameObject* controllers = GameObject::Create("Build Controller");
  controllers->AddComponent<ButtonHandler>();
  auto* hub = controllers->AddComponent<EventManager>();
  controllers->AddComponent<Instantiator>();
  controllers->AddComponent<SortingList>();
  auto* drag = controllers->AddComponent<DragController>();
  auto* subscriber = controllers->AddComponent<Subscriber>();

  auto* settings = AddSceneSound();
  AddSceneMusic("BuildLoop");

  subscriber->baseData = CategoryObjectData::Load("Base");
  subscriber->baseDataTutorial = CategoryObjectData::Load("BaseTutorial");
  subscriber->backgroundData = CategoryObjectData::Load("Background");
  subscriber->foundationData = CategoryObjectData::Load("Foundation");
  subscriber->wallData = CategoryObjectData::Load("Walls");
  subscriber->roofData = CategoryObjectData::Load("Roof");
  subscriber->doorData = CategoryObjectData::Load("Door");
  subscriber->windowData = CategoryObjectData::Load("Window");
  subscriber->gardenData = CategoryObjectData::Load("Garden");
  subscriber->colorData = ColorObjectData::Load("Palette");
  subscriber->templateText = engine::Resources::FindTemplate("Templates/WhiteMarker");
  subscriber->currentColour = engine::Color::White();
  subscriber->cam = cameraObject;

  // The interface ----------------------------------------------------------------
  GameObject* canvas = GameObject::Create("Interface");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();

  GameObject* mainUI = Fill("Main UI", canvas);
  subscriber->mainUI = mainUI->AddComponent<engine::CanvasGroup>();

  // The side panel slides out from behind the rail.
  GameObject* panel = Element("Build Panel", mainUI, {0, 0.5f}, {Subscriber::kPanelClosedX, 0}, {280, 690});
  Panel(panel);
  subscriber->rectBuild = RectOf(panel);

  // The panel's left edge slides under the rail, so its content sits a little right of centre.
  GameObject* categories = Element("Categories", panel, {0.5f, 1}, {kContentShift, -16}, {218, 106}, {0.5f, 1});
  categories->tag = "Categories";
  auto* categoryLayout = categories->AddComponent<ui::GridLayoutGroup>();
  categoryLayout->cellSize = {50, 50};
  categoryLayout->spacing = {6, 6};
  categoryLayout->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  categoryLayout->constraintCount = 4;
  auto* categoryGroup = categories->AddComponent<ui::ToggleGroup>();
  categoryGroup->allowSwitchOff = true;
  for (const CategorySlot& slot : kCategories)
    hub->*slot.field = IconToggle(slot.name, categories, slot.icon, {0.5f, 0.5f}, {0, 0}, 50, categoryGroup);

  GameObject* scroll = Element("Scroll", panel, {0.5f, 0}, {kContentShift, 14}, {218, 546}, {0.5f, 0});
  scroll->tag = "MainScroll";
  auto* well = scroll->AddComponent<ui::Image>();
  well->color = {0.97f, 0.93f, 0.85f, 1};
  well->cornerRadius = 16;
  scroll->AddComponent<ui::Mask>();
  auto* scrollRect = scroll->AddComponent<ui::ScrollRect>();
  scrollRect->horizontal = false;
  for (size_t i = 0; i < subscriber->grid.size(); ++i)
    subscriber->grid[i] = RectOf(MakeGrid(scroll, i == subscriber->grid.size() - 1));
  subscriber->color = subscriber->grid.back();
  scrollRect->content = subscriber->grid[0];

  // The rail: the two modes, the chosen colour, the eraser, settings and save.
  GameObject* rail = Element("Rail", mainUI, {0, 0.5f}, {0, 0}, {92, 720}, {0, 0.5f});
  Panel(rail, kCream, 0);
  auto* modes = rail->AddComponent<ui::ToggleGroup>();
  modes->allowSwitchOff = true;
  hub->buildToggle = IconToggle("Build Toggle", rail, "IconBuild", {0.5f, 1}, {0, -58}, 70, modes);
  hub->colorToggle = IconToggle("Colour Toggle", rail, "IconColour", {0.5f, 1}, {0, -142}, 70, modes);
  GameObject* chosen = Element("Colour Image", rail, {0.5f, 1}, {0, -200}, {34, 34});
  subscriber->colorImage = chosen->AddComponent<ui::Image>();
  subscriber->colorImage->cornerRadius = 999;
  subscriber->colorImage->color = {1, 1, 1, 0};
  subscriber->colorImage->raycastTarget = false;
  subscriber->undoToggle = IconToggle("Erase Toggle", rail, "IconErase", {0.5f, 1}, {0, -262}, 70);
  subscriber->saveButton = IconButton("Save Button", rail, "IconSave", {0.5f, 0}, {0, 58}, 70);
  ui::Button* settingsButton = IconButton("Settings Button", rail, "IconSettings", {0.5f, 0}, {0, 142}, 70);

  // While erasing, a big eraser at the top says so.
  GameObject* eraseSign = Element("Erase Sign", mainUI, {0.5f, 1}, {0, -14}, {96, 96}, {0.5f, 1});
  subscriber->undoImage = eraseSign->AddComponent<ui::Image>();
  subscriber->undoImage->SetSprite("UI/IconErase");
  subscriber->undoImage->preserveAspect = true;
  subscriber->undoImage->raycastTarget = false;
  subscriber->undoImage->color = {1, 1, 1, 0};

  // Zoom: a chunky slider between a near and a far picture.
  GameObject* zoom = Element("Zoom", mainUI, {1, 0}, {-24, 24}, {330, 76}, {1, 0});
  Panel(zoom, kCream, 38);
  Icon(Element("Near", zoom, {0, 0.5f}, {40, 0}, {56, 56}), "IconZoomIn", 0);
  Icon(Element("Far", zoom, {1, 0.5f}, {-40, 0}, {56, 56}), "IconZoomOut", 0);
  subscriber->zoomSlider =
      uikit::Slider("Zoom Slider", zoom, {0.5f, 0.5f}, {0, 0}, {190, 46}, kZoomIn, kZoomOut, kDefaultZoom);

  // The garden tools, shown while a decoration is selected.
  GameObject* tools = Element("Garden Tools", mainUI, {0.5f, 0}, {0, 84}, {500, 88}, {0.5f, 0});
  Panel(tools, kCream, 44);
  auto* toolsGroup = tools->AddComponent<engine::CanvasGroup>();
  toolsGroup->alpha = 0;
  toolsGroup->interactable = false;
  drag->customizableUI = tools;
  struct Tool {
    const char* name;
    const char* icon;
    void (DragController::*call)(bool);
    bool more;
  };
  const Tool toolList[] = {
      {"Grow", "IconGrow", &DragController::Scale, true},        {"Shrink", "IconShrink", &DragController::Scale, false},
      {"Turn Left", "IconTurnLeft", &DragController::Rotate, true}, {"Turn Right", "IconTurnRight", &DragController::Rotate, false},
      {"Forward", "IconBringForward", &DragController::Layer, true}, {"Back", "IconSendBack", &DragController::Layer, false},
  };
  for (size_t i = 0; i < std::size(toolList); ++i) {
    const Tool& t = toolList[i];
    auto* b = IconButton(t.name, tools, t.icon, {0, 0.5f}, {50.f + 80.f * static_cast<float>(i), 0}, 68);
    OnClick(b, [call = t.call, more = t.more] {
      if (DragController::Instance) (DragController::Instance.Get()->*call)(more);
    });
  }
  tools->SetActive(false);

  // The hide toggle stays outside the hidden interface, so it can bring it back.
  subscriber->UIToggle = IconToggle("Hide Toggle", canvas, "IconHide", {1, 1}, {-54, -54}, 70);
  AddBackToMenuButton(mainUI);

  // Settings: music, effects and mute (behind the grown-ups' question, below).
  GameObject* settingsScreen = AddSettingsScreen(canvas, settings);

  // Wiring ---------------------------------------------------------------------------
  engine::Ref<Subscriber> controller(subscriber);
  engine::Ref<GameObject> settingsRef(settingsScreen);
  subscriber->undoToggle->onValueChanged.AddListener([controller](bool on) {
    if (controller) controller->UndoController(on);
  });
  subscriber->UIToggle->onValueChanged.AddListener([controller](bool) {
    if (controller) controller->UIStatus();
  });
  OnClick(settingsButton, [settingsRef] {
    if (settingsRef) settingsRef->SetActive(true);
  });
  // Tobrik leads a first play; once the tutorial is done his overlay stays hidden.
  AddTutorial(canvas);
  // Last among the canvas's children, so the save panel draws over everything.
  BuildSavePanel(canvas, subscriber->saveButton.Get());
  AddParentalGate(canvas, settingsButton, settingsScreen);
  // The loading veil covers everything, the save panel too.
  AddLoadingScreen(canvas);
}

}  // namespace game
