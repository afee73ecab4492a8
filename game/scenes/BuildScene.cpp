// The build scene: the building area and its follow camera, the side panel with
// its mode and category toggles and the nine selection panels, the erase and
// hide toggles, zoom, the garden tools, settings, sound and ads.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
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
#include "game/build/PartCategories.h"
#include "game/build/SortingList.h"
#include "game/build/Subscriber.h"
#include "game/manipulation/DragController.h"
#include "game/persistence/BuildDraft.h"
#include "game/persistence/SaveBuilding.h"
#include "game/scenes/BuildScenery.h"
#include "game/scenes/BuildTutorial.h"
#include "game/scenes/DraftKeeper.h"
#include "game/scenes/GivesWay.h"
#include "game/scenes/GrownUps.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SavePanel.h"
#include "game/scenes/SceneSound.h"
#include "game/scenes/ScreenLayout.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"
#include "game/scenery/AspectRationDetector.h"
#include "game/shell/AdmobManager.h"
#include "game/shell/SettingsController.h"
#include "game/shell/SoundManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace uikit;

constexpr float kZoomIn = 4.f;
constexpr float kZoomOutAtLeast = 9.f;
// The world the camera frames at first, with the panel open: the house on its base
// and room on either side for the parts that arrive beside it.
constexpr engine::Rect kHouseView{-7.f, -5.9f, 14.f, 10.5f};
// The first house (the bungalow, in world units) is never shown narrower than this (mm).
constexpr float kFirstHouseWidth = 7.45f;
constexpr float kLeastHouseMm = 32.f;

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

/// Where everything of the build screen goes, in millimetres from the screen's
/// bottom-left corner, and how the camera frames the building.
struct BuildArrangement {
  float railWidth = 0, panelWidth = 0, panelInset = 1.5f;
  engine::Rect categories, well;
  int categoryColumns = 2, tileColumns = 2;
  float tile = 0, wellPadding = 1.5f;
  engine::Rect hide, back, settings, zoom, tools;
  /// What the child sees of the building with the panel open.
  engine::Rect area;
  float zoomIn = kZoomIn, zoomOut = kZoomOutAtLeast, defaultZoom = 6.5f;
  Vector2 framing{0.5f, 0.5f};
  /// Where new parts arrive whole: the world seen in `area` at the first zoom with
  /// the panel open; `lowCorner` is the lower right corner the zoom and the tools
  /// take, `highCorner` the upper right one of the corner buttons.
  engine::Rect areaWorld, lowCorner, highCorner;
  /// The camera's place with the panel open (closed, it stands the offset to the right).
  Vector2 camera;
};

BuildArrangement Arrange(const ScreenLayout& L) {
  BuildArrangement a;
  const float T = L.target, g = L.gap, m = L.margin, W = L.widthMm, H = L.heightMm;
  a.railWidth = T + 2 * m;

  a.hide = {W - m - T, H - m - T, T, T};
  // Back stands a double gap from hide, so a finger aiming at one never gets the other.
  a.back = {a.hide.x - 2 * g - T, a.hide.y, T, T};
  const float s = L.IsPhone() ? 10.f : 12.f;
  a.settings = {a.back.x - 2 * g - s, H - m - T / 2 - s / 2, s, s};

  const float zoomHeight = T + 2;
  // On a narrow upright phone the slider is shortened so the zoom keeps right of the rail.
  const float sliderLength = std::max(T, std::min(L.IsPhone() ? 30.f : 45.f, W - 2 * m - a.railWidth - 2 * zoomHeight));
  a.zoom.width = sliderLength + 2 * zoomHeight;
  a.zoom.height = zoomHeight;
  a.zoom.x = W - m - a.zoom.width;
  a.zoom.y = L.LowestMm(a.zoom.x, a.zoom.XMax());
  const float toolPad = 1.5f;
  a.tools.width = 6 * T + 5 * g + 2 * toolPad;
  a.tools.height = T + 2 * toolPad;
  a.tools.x = std::max(a.railWidth + m, W - m - a.tools.width);
  a.tools.y = L.LowestMm(a.tools.x, a.tools.XMax());

  const float top = H - m;
  const auto placeCornerColumn = [&] {
    // On a narrow (upright) screen the corner buttons stand in a column at the right
    // edge, clear of the open panel.
    a.back = {a.hide.x, a.hide.y - 2 * g - T, T, T};
    a.settings = {a.hide.x + (T - s) / 2, a.back.y - 2 * g - s, s, s};
  };
  // A narrow upright phone has no room for the well beside the toggles and the corner
  // buttons beside both: there the well goes under the toggles, its tiles a child's size.
  const float phoneWell = 2 * (T + 2) + g + 2 * a.wellPadding;
  const bool stacked = L.IsPhone() && a.railWidth + m + (2 * T + g) + m + phoneWell + m > W - T - 2 * m;
  if (L.IsPhone()) {
    // A phone is short: the toggles stand as a block of two columns beside the picture well.
    a.categoryColumns = 2;
    const float w = 2 * T + g, h = 4 * T + 3 * g;
    a.categories = {a.railWidth + m, top - h, w, h};
    a.tileColumns = 2;
    a.tile = stacked ? T : T + 2;
    a.well.x = stacked ? a.categories.x : a.categories.XMax() + m;
    a.well.width = 2 * a.tile + g + 2 * a.wellPadding;
  } else {
    // A tablet has room for a row of toggles over a wide well.
    a.categoryColumns = 4;
    const float w = 4 * T + 3 * g, h = 2 * T + g;
    a.categories = {a.railWidth + m, top - h, w, h};
    a.tileColumns = 3;
    a.tile = (w - 2 * a.wellPadding - 2 * g) / 3;
    a.well.x = a.categories.x;
    a.well.width = w;
  }
  const float wellTop = L.IsPhone() && !stacked ? top : a.categories.y - m;
  float wellBottom = L.LowestMm(a.well.x, a.well.XMax());
  // On a narrow screen the zoom reaches under the panel: the well stops above it.
  if (a.zoom.x < a.well.XMax() + m) wellBottom = std::max(wellBottom, a.zoom.YMax() + g);
  a.well.y = wellBottom;
  a.well.height = std::max(T, wellTop - wellBottom);
  a.panelWidth = a.well.XMax() + m - a.railWidth;
  if (a.settings.x < a.railWidth + a.panelWidth + m) placeCornerColumn();

  // The building area: right of the open panel, above the zoom (and the tools in its place).
  const float left = a.railWidth + a.panelWidth;
  const float bottom = std::max(a.zoom.YMax(), a.tools.YMax()) + g;
  a.area = {left, bottom, std::max(1.f, W - m - left), std::max(1.f, H - m - bottom)};
  // Millimetres per world unit: the house view fits the open area.
  const float mmPerUnit = std::min(a.area.width / kHouseView.width, a.area.height / kHouseView.height);
  // A narrow upright phone may look from further away: its strip beside the rail and the
  // corner buttons is narrow, and the whole roof must fit in it.
  a.defaultZoom = std::clamp(H / (2 * mmPerUnit), kZoomIn + 1, stacked ? 20.f : 14.f);
  // On a small phone the view comes closer rather than show a house too small to see.
  a.defaultZoom = std::max(kZoomIn + 1, std::min(a.defaultZoom, H * kFirstHouseWidth / (2 * kLeastHouseMm)));
  a.zoomOut = std::max(kZoomOutAtLeast, a.defaultZoom + 1.5f);
  const float ppu = H / (2 * a.defaultZoom);
  const float halfWidth = a.defaultZoom * W / H;
  // The camera that shows the view's middle in the area's middle, with the panel open...
  const Vector2 view = kHouseView.Center();
  const Vector2 centre = a.area.Center();
  const float camX = view.x - (centre.x - W / 2) / ppu;
  const float camY = view.y - (centre.y - H / 2) / ppu;
  // ...where the controller's offset puts the followed point; the framing makes up the rest.
  a.framing = {0.5f + (Subscriber::kOpenCameraOffsetX - camX) / (2 * halfWidth), 0.5f - camY / (2 * a.defaultZoom)};
  a.camera = {camX, camY};
  auto ToWorld = [&](engine::Rect mm) {
    return engine::Rect{camX + (mm.x - W / 2) / ppu, camY + (mm.y - H / 2) / ppu, mm.width / ppu, mm.height / ppu};
  };
  a.areaWorld = ToWorld(a.area);
  const float lowLeft = std::min(a.zoom.x, a.tools.x) - g;
  a.lowCorner = ToWorld({lowLeft, 0, W - lowLeft, std::max(a.zoom.YMax(), a.tools.YMax()) + g});
  const float highLeft = a.settings.x - g, highBottom = std::min(a.back.y, a.settings.y) - g;
  a.highCorner = ToWorld({highLeft, highBottom, W - highLeft, H - highBottom});
  return a;
}

/// The catalogue with its spawn point moved, if need be, so that every one of its
/// parts arrives whole inside `world`.
std::shared_ptr<const CategoryObjectData> SpawnInside(std::shared_ptr<const CategoryObjectData> data,
                                                      const BuildArrangement& a) {
  const engine::Rect& world = a.areaWorld;
  if (!data) return data;
  // The corners of the part's extent around its own origin, over all of the category's pictures.
  Vector2 lo, hi;
  for (const CategoryType& entry : data->categoryType) {
    if (!entry.objectSprite) continue;
    const Vector2 min = entry.objectSprite->LocalMin(), max = entry.objectSprite->LocalMax();
    lo = {std::min(lo.x, min.x), std::min(lo.y, min.y)};
    hi = {std::max(hi.x, max.x), std::max(hi.y, max.y)};
  }
  // Where a part is taller than the room, its top stays in view.
  auto Inside = [](float v, float low, float high) { return low <= high ? std::clamp(v, low, high) : high; };
  auto copy = std::make_shared<CategoryObjectData>(*data);
  copy->position.x = Inside(data->position.x, world.x - lo.x, world.XMax() - hi.x);
  // Under the corner buttons and over the zoom a part arrives clear of them.
  const float rightEdge = copy->position.x + hi.x;
  const float floor = rightEdge > a.lowCorner.x ? std::max(world.y, a.lowCorner.YMax()) : world.y;
  const float ceiling = rightEdge > a.highCorner.x ? std::min(world.YMax(), a.highCorner.y) : world.YMax();
  copy->position.y = Inside(data->position.y, floor - lo.y, ceiling - hi.y);
  return copy;
}

using uikit::OnClick;

}  // namespace

void BuildBuildScene() {
  // One ads manager for the whole run, before anything else: it has started by
  // the time any other start step of the scene reaches it.
  AdmobManager::ForThisRun();

  engine::RenderSystem::clearColor = engine::Color::FromBytes(0xBF, 0xE6, 0xFA);

  // The world ------------------------------------------------------------------
  GameObject* building = GameObject::Create("Building");
  building->tag = kBuildingTag;

  // A meadow far behind the building, so an empty scene already looks like somewhere;
  // a background the child picks is drawn in front of it.
  const ScreenLayout layout = ScreenLayout::ForCanvas();
  const BuildArrangement a = Arrange(layout);
  engine::Log::Info("ScreenLayout: " + std::string(layout.IsPhone() ? "phone" : "tablet") + " arrangement, " +
                    std::to_string(static_cast<int>(layout.widthMm)) + " x " +
                    std::to_string(static_cast<int>(layout.heightMm)) + " mm, targets " +
                    std::to_string(static_cast<int>(layout.target)) + " mm");
  if (GameObject* meadow = AddMeadow("Scenery")) {
    // The meadow grows about its grass line until it fills the widest view the zoom allows.
    const float grass = -3.f, below = 4.f, above = 10.f, halfWidth = 16.f;
    const float viewHalfWidth = a.zoomOut * layout.widthMm / layout.heightMm;
    const float grow = std::max({1.f, (grass - (a.camera.y - a.zoomOut)) / below,
                                 (a.camera.y + a.zoomOut - grass) / above,
                                 (std::abs(a.camera.x) + std::abs(Subscriber::kOpenCameraOffsetX) + viewHalfWidth) / halfWidth});
    meadow->localScale = {grow, grow, 1};
    meadow->localPosition.y = grass * (1 - grow);
    // The open sky and lawn are something to tap too: a touch there is a touch on no
    // decoration, so it puts the garden tools away. Drawn under every part, it is
    // found only where no part is.
    auto* ground = meadow->AddComponent<engine::PolygonCollider2D>();
    ground->SetPathCount(1);
    ground->SetPath(0, {{-halfWidth, -7}, {halfWidth, -7}, {halfWidth, 7}, {-halfWidth, 7}});
  }

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->localPosition = {0, 0, -10};
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = a.defaultZoom;
  auto* follow = cameraObject->AddComponent<engine::FollowCamera>();
  follow->target = building;
  follow->damping = 0.35f;
  follow->screenPosition = a.framing;
  follow->SnapToTarget();
  AddBuildScenery(building, cameraObject);

  // Controllers ------------------------------------------------------------------
  GameObject* controllers = GameObject::Create("Build Controller");
  controllers->AddComponent<ButtonHandler>();
  auto* hub = controllers->AddComponent<EventManager>();
  auto* spawner = controllers->AddComponent<Instantiator>();
  spawner->arrivalArea = a.areaWorld;
  spawner->keepClear = {a.lowCorner, a.highCorner};
  controllers->AddComponent<SortingList>();
  auto* drag = controllers->AddComponent<DragController>();
  auto* subscriber = controllers->AddComponent<Subscriber>();

  auto* settings = AddSceneSound();
  AddSceneMusic("BuildLoop");

  subscriber->baseData = CategoryObjectData::Load(parts::kBase.folder);
  subscriber->baseDataTutorial = CategoryObjectData::Load(kTutorialBaseCatalogue);
  subscriber->backgroundData = CategoryObjectData::Load(parts::kBackground.folder);
  subscriber->foundationData = CategoryObjectData::Load(parts::kFoundation.folder);
  // New parts arrive where the child sees them, whatever the screen's shape.
  subscriber->wallData = SpawnInside(CategoryObjectData::Load(parts::kWall.folder), a);
  subscriber->roofData = SpawnInside(CategoryObjectData::Load(parts::kRoof.folder), a);
  subscriber->doorData = SpawnInside(CategoryObjectData::Load(parts::kDoor.folder), a);
  subscriber->windowData = SpawnInside(CategoryObjectData::Load(parts::kWindow.folder), a);
  subscriber->gardenData = SpawnInside(CategoryObjectData::Load(parts::kGarden.folder), a);
  subscriber->colorData = ColorObjectData::Load("Palette");
  subscriber->templateText = engine::Resources::FindTemplate("Templates/WhiteMarker");
  subscriber->currentColour = engine::Color::White();
  subscriber->cam = cameraObject;

  // The interface ----------------------------------------------------------------
  GameObject* canvas = GameObject::Create("Interface");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  const ScreenLayout& L = layout;
  auto U = [&](auto mm) { return L.Units(mm); };

  GameObject* mainUI = Fill("Main UI", canvas);
  subscriber->mainUI = mainUI->AddComponent<engine::CanvasGroup>();

  // The side panel slides out from behind the rail. Its slide runs between the
  // controller's two anchored places; the dock's scale makes that run exactly the
  // panel's width on this screen, so the panel hides fully behind the rail.
  const float k = U(a.panelWidth) / (Subscriber::kPanelOpenX - Subscriber::kPanelClosedX);
  auto D = [&](float mm) { return U(mm) / k; };  // millimetres in the dock's units
  GameObject* dock = Element("Panel Dock", mainUI, {0, 0.5f}, {U(a.railWidth) - Subscriber::kPanelClosedX * k, 0},
                             {D(a.railWidth + a.panelWidth), D(L.heightMm)}, {0, 0.5f});
  dock->localScale = {k, k, 1};
  GameObject* panel = Element("Build Panel", dock, {0, 0.5f}, {Subscriber::kPanelClosedX, 0},
                              {D(a.railWidth + a.panelWidth), D(L.heightMm - 2 * a.panelInset)}, {1, 0.5f});
  Panel(panel, kCream, D(4));
  subscriber->rectBuild = RectOf(panel);
  // Panel content is placed from the panel's top-left corner (it starts at the screen's left edge).
  const float panelTop = L.heightMm - a.panelInset;
  auto FromPanelTop = [&](engine::Rect mm) { return Vector2{D(mm.x), D(mm.YMax() - panelTop)}; };

  GameObject* categories = Element("Categories", panel, {0, 1}, FromPanelTop(a.categories),
                                   {D(a.categories.width), D(a.categories.height)}, {0, 1});
  categories->tag = "Categories";
  auto* categoryLayout = categories->AddComponent<ui::GridLayoutGroup>();
  categoryLayout->cellSize = {D(L.target), D(L.target)};
  categoryLayout->spacing = {D(L.gap), D(L.gap)};
  categoryLayout->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  categoryLayout->constraintCount = a.categoryColumns;
  auto* categoryGroup = categories->AddComponent<ui::ToggleGroup>();
  categoryGroup->allowSwitchOff = true;
  for (const CategorySlot& slot : kCategories)
    hub->*slot.field = IconToggle(slot.name, categories, slot.icon, {0.5f, 0.5f}, {0, 0}, D(L.target), categoryGroup);

  GameObject* scroll = Element("Scroll", panel, {0, 1}, FromPanelTop(a.well), {D(a.well.width), D(a.well.height)},
                               {0, 1});
  scroll->tag = "MainScroll";
  auto* well = scroll->AddComponent<ui::Image>();
  well->color = {0.97f, 0.93f, 0.85f, 1};
  well->cornerRadius = D(3);
  scroll->AddComponent<ui::Mask>();
  auto* scrollRect = scroll->AddComponent<ui::ScrollRect>();
  scrollRect->horizontal = false;
  for (size_t i = 0; i < subscriber->grid.size(); ++i) {
    GameObject* grid = MakeGrid(scroll, i == subscriber->grid.size() - 1);
    auto* layoutGroup = grid->GetComponent<ui::GridLayoutGroup>();
    layoutGroup->cellSize = {D(a.tile), D(a.tile)};
    layoutGroup->spacing = {D(L.gap), D(L.gap)};
    layoutGroup->padding = {D(a.wellPadding), D(a.wellPadding), D(a.wellPadding), D(a.wellPadding)};
    layoutGroup->constraintCount = a.tileColumns;
    subscriber->grid[i] = RectOf(grid);
  }
  subscriber->color = subscriber->grid.back();
  scrollRect->content = subscriber->grid[0];

  // The rail: the two modes with the chosen colour, the eraser and save.
  GameObject* rail = Element("Rail", mainUI, {0, 0.5f}, {0, 0}, {U(a.railWidth), U(L.heightMm)}, {0, 0.5f});
  // Opaque: the closed panels slide away under the rail and must not show through it.
  Panel(rail, {kCream.r, kCream.g, kCream.b, 1}, 0);
  auto* modes = rail->AddComponent<ui::ToggleGroup>();
  modes->allowSwitchOff = true;
  auto RailSpot = [&](float centreFromBottomMm) { return Vector2{0, U(centreFromBottomMm)}; };
  const float railTop = L.heightMm - L.margin - L.target / 2;
  hub->buildToggle = IconToggle("Build Toggle", rail, "IconBuild", {0.5f, 0}, RailSpot(railTop), U(L.target), modes);
  hub->colorToggle = IconToggle("Colour Toggle", rail, "IconColour", {0.5f, 0},
                                RailSpot(railTop - (L.target + L.gap)), U(L.target), modes);
  // The chosen colour shows as a dot on the colour toggle's corner.
  GameObject* chosen = Element("Colour Image", hub->colorToggle->Owner(), {1, 0}, {-U(L.target * 0.12f), U(L.target * 0.12f)},
                               {U(L.target * 0.36f), U(L.target * 0.36f)});
  subscriber->colorImage = chosen->AddComponent<ui::Image>();
  subscriber->colorImage->cornerRadius = 999;
  subscriber->colorImage->color = {1, 1, 1, 0};
  subscriber->colorImage->raycastTarget = false;
  subscriber->undoToggle =
      IconToggle("Erase Toggle", rail, "IconErase", {0.5f, 0}, RailSpot(railTop - 2 * (L.target + L.gap)), U(L.target));
  subscriber->saveButton = IconButton("Save Button", rail, "IconSave", {0.5f, 0},
                                      RailSpot(L.LowestMm(0, a.railWidth) + L.target / 2), U(L.target));

  // While erasing, a big eraser at the top of the building area says so, left of the
  // corner buttons so that it never lies over one of them.
  // Where the strip beside the open panel is too narrow for that, it stands below them.
  const float cornerLeft = std::min({a.hide.x, a.back.x, a.settings.x}) - L.gap;
  const float signHalf = L.target * 0.65f;
  float signX = std::max(a.area.x + signHalf, (a.area.x + cornerLeft) / 2), signTop = L.margin;
  if (signX + signHalf > cornerLeft) {
    signX = a.area.Center().x;
    signTop = L.heightMm - std::min({a.hide.y, a.back.y, a.settings.y}) + L.gap;
  }
  GameObject* eraseSign = Element("Erase Sign", mainUI, {0, 1}, {U(signX), -U(signTop)},
                                  {U(L.target * 1.3f), U(L.target * 1.3f)}, {0.5f, 1});
  subscriber->undoImage = eraseSign->AddComponent<ui::Image>();
  subscriber->undoImage->SetSprite("UI/IconErase");
  subscriber->undoImage->preserveAspect = true;
  subscriber->undoImage->raycastTarget = false;
  subscriber->undoImage->color = {1, 1, 1, 0};

  // Grown-ups' settings: smaller, left of the corner buttons.
  ui::Button* settingsButton = IconButton("Settings Button", mainUI, "IconSettings", {0, 0},
                                          U(a.settings.Center()), U(a.settings.width));

  // Zoom: a chunky slider between a near and a far picture, bottom right.
  GameObject* zoom = Element("Zoom", mainUI, {0, 0}, U(a.zoom.Min()), U(a.zoom.Size()), {0, 0});
  Panel(zoom, kCream, U(a.zoom.height / 2));
  const float iconMm = L.target * 0.6f;
  Icon(Element("Near", zoom, {0, 0.5f}, {U(a.zoom.height / 2), 0}, {U(iconMm), U(iconMm)}), "IconZoomIn", 0);
  Icon(Element("Far", zoom, {1, 0.5f}, {-U(a.zoom.height / 2), 0}, {U(iconMm), U(iconMm)}), "IconZoomOut", 0);
  subscriber->zoomSlider = uikit::Slider("Zoom Slider", zoom, {0.5f, 0.5f}, {0, 0},
                                         {U(a.zoom.width - 2 * a.zoom.height), U(L.target)}, a.zoomIn, a.zoomOut,
                                         a.defaultZoom);

  // The garden tools, shown while a decoration is selected, in the zoom's place.
  GameObject* tools = Element("Garden Tools", mainUI, {0, 0}, U(a.tools.Min()), U(a.tools.Size()), {0, 0});
  Panel(tools, kCream, U(a.tools.height / 2));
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
  const float toolPad = (a.tools.height - L.target) / 2;
  for (size_t i = 0; i < std::size(toolList); ++i) {
    const Tool& t = toolList[i];
    const float x = toolPad + L.target / 2 + static_cast<float>(i) * (L.target + L.gap);
    auto* b = IconButton(t.name, tools, t.icon, {0, 0.5f}, {U(x), 0}, U(L.target));
    OnClick(b, [call = t.call, more = t.more] {
      if (DragController::Instance) (DragController::Instance.Get()->*call)(more);
    });
  }
  tools->SetActive(false);
  mainUI->AddComponent<GivesWay>()->Set(zoom, tools);

  // The hide toggle stays outside the hidden interface, so it can bring it back.
  subscriber->UIToggle = IconToggle("Hide Toggle", canvas, "IconHide", {0, 0}, U(a.hide.Center()), U(L.target));
  // Back never loses the house: it is kept as a draft and comes back on the next visit.
  // A draft that cannot be written keeps the child here, with the could-not-save card
  // over the save panel (the save panel is built below).
  auto* draft = controllers->AddComponent<BuildDraft>();
  draft->building = building;
  draft->spritePart = engine::Resources::FindTemplate("Templates/SpritePart");
  // Nor does any other way out: quitting, going out of sight, or a game that is killed.
  auto* keeper = controllers->AddComponent<DraftKeeper>();
  keeper->draft = draft;
  auto couldNotSave = std::make_shared<engine::Ref<SaveBuilding>>();
  AddBackToMenuButton(mainUI, U(a.back.Center()), U(L.target),
                      [keeperRef = engine::Ref<DraftKeeper>(keeper), couldNotSave] {
                        if (!keeperRef || keeperRef->KeepNow()) return true;
                        if (*couldNotSave) (*couldNotSave)->SayCouldNotSave();
                        return false;
                      });

  // Settings: music, effects and mute (behind the grown-ups' question, below).
  GameObject* settingsScreen = AddSettingsScreen(canvas, settings);

  // Wiring ---------------------------------------------------------------------------
  engine::Ref<Subscriber> controller(subscriber);
  engine::Ref<GameObject> settingsRef(settingsScreen);
  subscriber->undoToggle->onValueChanged.AddListener([controller](bool on) {
    if (controller) controller->UndoController(on);
  });
  subscriber->UIToggle->onValueChanged.AddListener([controller](bool hidden) {
    if (controller) controller->UIStatus();
    // A picture of the house has no advertisement in it.
    if (AdmobManager::Instance) {
      if (hidden)
        AdmobManager::Instance->HideBannerAd();
      else
        AdmobManager::Instance->ShowBannerAd();
    }
  });
  OnClick(settingsButton, [settingsRef] {
    if (settingsRef) settingsRef->SetActive(true);
  });
  // Tobrik leads a first play; once the tutorial is done his overlay stays hidden.
  TutorialControls tutorialControls;
  tutorialControls.mainUI = mainUI;
  tutorialControls.categories = categories;
  tutorialControls.well = scroll;
  tutorialControls.rail = rail;
  tutorialControls.buildPanel = panel;
  tutorialControls.backButton = mainUI->FindChild("Back Button");
  tutorialControls.hideToggle = subscriber->UIToggle->Owner();
  tutorialControls.zoom = zoom;
  tutorialControls.settingsButton = settingsButton->Owner();
  tutorialControls.hub = hub;
  tutorialControls.subscriber = subscriber;
  DialogContainer* tutorial = AddTutorial(canvas, tutorialControls);
  // Last among the canvas's children, so the save panel draws over everything.
  GameObject* savePanel = BuildSavePanel(canvas, subscriber->saveButton.Get());
  HandTutorialTheSavePanel(tutorial, savePanel);
  *couldNotSave = engine::World::Current().FindObjectOfType<SaveBuilding>();

  // The screen adaptation names the picture well and the dialogue box (the save panel's
  // message card). The tablet test that picked this arrangement is its own, so on a
  // tablet it sets them to where the tablet arrangement put them; on a phone it leaves
  // them (the build screen has no row for it to space).
  GameObject* adaptation = GameObject::Create("Screen Adaptation", canvas);
  adaptation->AddComponent<engine::RectTransform>();
  auto* detector = adaptation->AddComponent<AspectRationDetector>();
  engine::RectTransform* wellRect = RectOf(scroll);
  detector->scrollRect = wellRect;
  detector->top = wellRect->OffsetMin().y;
  detector->bottom = wellRect->OffsetMax().y;
  GameObject* info = savePanel->FindChild("Info");
  if (engine::RectTransform* box = RectOf(info ? info->FindChild("Card") : nullptr)) {
    detector->dialog = box;
    detector->dialogPosX = box->anchoredPosition.x;
    detector->dialogPosY = box->anchoredPosition.y;
    detector->dialogScale = box->Owner()->localScale;
  }
  AddParentalGate(canvas, settingsButton, settingsScreen);
  // The loading veil covers everything, the save panel too.
  AddLoadingScreen(canvas);
}

}  // namespace game
