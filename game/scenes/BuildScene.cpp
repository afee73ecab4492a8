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
#include "game/scenery/Sky.h"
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
// How far the meadow reaches below and above its grass line at its own size.
constexpr float kMeadowBelow = kMeadowGrass + kMeadowHalfHeight, kMeadowAbove = kMeadowHalfHeight - kMeadowGrass;
constexpr float kCameraDepth = -10.f;
constexpr float kCameraDamping = 0.35f;
// The side panel's look, in millimetres: its corners and the picture well's.
constexpr float kPanelCornerMm = 4.f, kWellCornerMm = 3.f;
constexpr engine::Color kWellColour{0.97f, 0.93f, 0.85f, 1};
// Sizes against a touch target: the chosen colour's dot on its toggle (and its inset
// from the toggle's corner), the erase sign, the zoom's pictures.
constexpr float kColourDotSize = 0.36f, kColourDotInset = 0.12f;
constexpr float kEraseSignSize = 1.3f;
constexpr float kZoomIconSize = 0.6f;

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
  /// A short phone's rail holds the modes and the eraser; save stands beside it at the
  /// bottom (one column of four does not fit the height) and, like the zoom where there
  /// is no room for it beside the open panel, gives its place to the panel while it is
  /// open (save does nothing then anyway).
  bool saveBesideRail = false, savePutAway = false, zoomPutAway = false;
  /// The corner buttons stand in a column at the right edge (no room for their row).
  bool cornerColumn = false;
  engine::Rect categories, well, save;
  int categoryColumns = 2, tileColumns = 2, toolColumns = 6;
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
  const float top = H - m;
  // Build, colour and erase from the top, save above the bottom strip. Where that column
  // does not fit the height (a small phone, or one whose browser's bars take part of it),
  // save stands beside the rail.
  a.saveBesideRail = H - m - 3 * T - 3 * g < L.LowestMm(0, a.railWidth) + T;
  // A phone too short for the toggles' block of four rows (the smallest phones, a phone's
  // browser) stands them in three rows of three, beside a single column of pictures and,
  // right of that, the corner buttons' column (a screen narrower than all that is smaller
  // than any phone, and keeps the phone's arrangement).
  const float shortWidth = a.railWidth + m + (3 * T + 2 * g) + m + (T + 2 * a.wellPadding) + m + 2 * g + T + m;
  const bool shortPhone = L.IsPhone() && H - 2 * m < 4 * T + 3 * g && W >= shortWidth;
  if (a.saveBesideRail) {
    const float x = a.railWidth + m;
    a.save = {x, L.LowestMm(x, x + T), T, T};
    a.savePutAway = true;
  } else {
    a.save = {m, L.LowestMm(0, a.railWidth), T, T};
  }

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

  const auto placeCornerColumn = [&] {
    // On a narrow (upright) screen the corner buttons stand in a column at the right
    // edge, clear of the open panel.
    a.cornerColumn = true;
    a.back = {a.hide.x, a.hide.y - 2 * g - T, T, T};
    a.settings = {a.hide.x + (T - s) / 2, a.back.y - 2 * g - s, s, s};
  };
  // A narrow upright phone has no room for the well beside the toggles and the corner
  // buttons beside both: there the well goes under the toggles, its tiles a child's size.
  const float phoneWell = 2 * (T + 2) + g + 2 * a.wellPadding;
  const bool stacked = L.IsPhone() && !shortPhone && a.railWidth + m + (2 * T + g) + m + phoneWell + m > W - T - 2 * m;
  if (shortPhone) {
    a.categoryColumns = 3;
    const float w = 3 * T + 2 * g, h = 3 * T + 2 * g;
    a.categories = {a.railWidth + m, top - h, w, h};
    // Above the banner's strip, closer to the top edge if need be.
    a.categories.y = std::min(H - h, std::max(a.categories.y, L.LowestMm(a.categories.x, a.categories.XMax())));
    a.tile = T + 2;
    a.well.x = a.categories.XMax() + m;
    // Two columns of pictures where the house still has room beside the open panel, else
    // one of pictures a child's size.
    const float twoColumns = 2 * a.tile + g + 2 * a.wellPadding;
    a.tileColumns = W - m - (a.well.x + twoColumns + m) >= kLeastHouseMm ? 2 : 1;
    if (a.tileColumns == 1) a.tile = T;
    a.well.width = a.tileColumns == 2 ? twoColumns : a.tile + 2 * a.wellPadding;
  } else if (L.IsPhone()) {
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
  a.panelWidth = a.well.XMax() + m - a.railWidth;
  const float panelRight = a.railWidth + a.panelWidth;
  if (a.settings.x < panelRight + m) placeCornerColumn();
  if (shortPhone) {
    // The zoom and the tools keep left of a corner column and right of save.
    const float right = a.cornerColumn ? a.hide.x - 2 * g : W - m;
    const float left = a.saveBesideRail ? a.save.XMax() + 2 * g : a.railWidth + m;
    a.zoom.x = std::max(left, right - a.zoom.width);
    a.zoom.y = L.LowestMm(a.zoom.x, a.zoom.XMax());
    // The tools stand in two rows of three where their row does not fit.
    if (right - left < a.tools.width) {
      a.toolColumns = 3;
      a.tools.width = 3 * T + 2 * g + 2 * toolPad;
      a.tools.height = 2 * T + g + 2 * toolPad;
    }
    a.tools.x = std::max(left, right - a.tools.width);
    a.tools.y = L.LowestMm(a.tools.x, a.tools.XMax());
    // Beside the open panel the zoom fits, or it waits for the panel to close.
    const float lowestCorner = std::min({a.hide.y, a.back.y, a.settings.y});
    a.zoomPutAway = a.zoom.x < panelRight + m || (a.cornerColumn && a.zoom.YMax() + 2 * g > lowestCorner &&
                                                  a.zoom.XMax() + 2 * g > a.hide.x);
  } else {
    // Save beside the rail: the zoom and the tools keep right of it, the slider shorter if need be.
    if (a.saveBesideRail) {
      const float left = a.save.XMax() + 2 * g;
      a.zoom.width = std::max(T + 2 * zoomHeight, std::min(a.zoom.width, W - m - left));
      a.zoom.x = std::max(left, W - m - a.zoom.width);
      a.zoom.y = L.LowestMm(a.zoom.x, a.zoom.XMax());
      a.tools.x = std::max(left, a.tools.x);
      a.tools.y = L.LowestMm(a.tools.x, a.tools.XMax());
    }
    // On a narrow screen the zoom reaches under the panel: the well stops above it.
    if (a.zoom.x < a.well.XMax() + m) wellBottom = std::max(wellBottom, a.zoom.YMax() + g);
  }
  a.well.y = wellBottom;
  a.well.height = std::max(T, wellTop - wellBottom);

  // The building area: right of the open panel, above the zoom (and the tools in its place;
  // two rows of them only show for a moment, while a decoration is chosen). A zoom put away
  // comes back as the panel closes, so the house stands above it all the same.
  const float left = panelRight;
  const float bottom = std::max(a.zoom.YMax(), a.toolColumns == 6 ? a.tools.YMax() : 0.f) + g;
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
  // Parts arrive in the area, above the zoom's strip even while a zoom put away waits
  // there: it comes back when the panel closes, and a part under it could not be taken.
  a.areaWorld = ToWorld(a.area);
  // A zoom put away is not beside the open panel, where parts arrive.
  const float lowLeft = a.zoomPutAway ? W : std::min(a.zoom.x, a.tools.x) - g;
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
  // Beside a column of corner buttons a part arrives left of it where it fits there,
  // else beside the open panel all the same (the buttons are drawn over it).
  float right = world.XMax();
  if (a.cornerColumn && world.x - lo.x <= a.highCorner.x - hi.x) right = a.highCorner.x;
  copy->position.x = Inside(data->position.x, world.x - lo.x, right - hi.x);
  // Under the corner buttons and over the zoom a part arrives clear of them.
  const float rightEdge = copy->position.x + hi.x;
  const float floor = rightEdge > a.lowCorner.x ? std::max(world.y, a.lowCorner.YMax()) : world.y;
  const float ceiling =
      !a.cornerColumn && rightEdge > a.highCorner.x ? std::min(world.YMax(), a.highCorner.y) : world.YMax();
  copy->position.y = Inside(data->position.y, floor - lo.y, ceiling - hi.y);
  return copy;
}

using uikit::OnClick;

/// What the build scene's steps make, handed on from one step to the next.
struct BuildSceneParts {
  const ScreenLayout& L;
  const BuildArrangement& a;
  GameObject* building = nullptr;
  GameObject* camera = nullptr;
  GameObject* controllers = nullptr;
  EventManager* hub = nullptr;
  DragController* drag = nullptr;
  Subscriber* subscriber = nullptr;
  SettingsController* settings = nullptr;
  GameObject* canvas = nullptr;
  GameObject* mainUI = nullptr;
  GameObject* panel = nullptr;
  GameObject* categories = nullptr;
  GameObject* well = nullptr;
  GameObject* rail = nullptr;
  GameObject* zoom = nullptr;
  ui::Button* settingsButton = nullptr;
  ui::Button* backButton = nullptr;
  GameObject* settingsScreen = nullptr;
  /// The saver, found once the save panel is built: the way back tells the child through it
  /// when the house could not be kept.
  std::shared_ptr<engine::Ref<SaveBuilding>> couldNotSave;

  /// Millimetres in canvas units.
  template <class Mm>
  auto U(Mm mm) const {
    return L.Units(mm);
  }
};

/// The building, the meadow behind it and the camera that follows it.
void BuildWorld(BuildSceneParts& s) {
  const BuildArrangement& a = s.a;
  s.building = GameObject::Create("Building");
  s.building->tag = kBuildingTag;

  // A meadow far behind the building, so an empty scene already looks like somewhere;
  // a background the child picks is drawn in front of it.
  engine::Log::Info("ScreenLayout: " + std::string(s.L.IsPhone() ? "phone" : "tablet") + " arrangement, " +
                    std::to_string(static_cast<int>(s.L.widthMm)) + " x " +
                    std::to_string(static_cast<int>(s.L.heightMm)) + " mm, targets " +
                    std::to_string(static_cast<int>(s.L.target)) + " mm");
  if (GameObject* meadow = AddMeadow("Scenery")) {
    // The meadow grows about its grass line until it fills the widest view the zoom allows.
    const float viewHalfWidth = a.zoomOut * s.L.widthMm / s.L.heightMm;
    const float grow =
        std::max({1.f, (kMeadowGrass - (a.camera.y - a.zoomOut)) / kMeadowBelow,
                  (a.camera.y + a.zoomOut - kMeadowGrass) / kMeadowAbove,
                  (std::abs(a.camera.x) + std::abs(Subscriber::kOpenCameraOffsetX) + viewHalfWidth) / kMeadowHalfWidth});
    meadow->localScale = {grow, grow, 1};
    meadow->localPosition.y = kMeadowGrass * (1 - grow);
    // The open sky and lawn are something to tap too: a touch there is a touch on no
    // decoration, so it puts the garden tools away. Drawn under every part, it is
    // found only where no part is.
    auto* ground = meadow->AddComponent<engine::PolygonCollider2D>();
    ground->SetPathCount(1);
    ground->SetPath(0, {{-kMeadowHalfWidth, -kMeadowHalfHeight},
                        {kMeadowHalfWidth, -kMeadowHalfHeight},
                        {kMeadowHalfWidth, kMeadowHalfHeight},
                        {-kMeadowHalfWidth, kMeadowHalfHeight}});
  }

  s.camera = GameObject::Create("Main Camera");
  s.camera->localPosition = {0, 0, kCameraDepth};
  s.camera->AddComponent<engine::Camera>()->orthographicSize = a.defaultZoom;
  auto* follow = s.camera->AddComponent<engine::FollowCamera>();
  follow->target = s.building;
  follow->damping = kCameraDamping;
  follow->screenPosition = a.framing;
  follow->SnapToTarget();
  AddBuildScenery(s.building, s.camera);
}

/// The controllers of building: the spawner, the drag, the hub of the panels and
/// the subscriber with the catalogues; the scene's sound and music.
void AddControllers(BuildSceneParts& s) {
  const BuildArrangement& a = s.a;
  s.controllers = GameObject::Create("Build Controller");
  s.controllers->AddComponent<ButtonHandler>();
  s.hub = s.controllers->AddComponent<EventManager>();
  auto* spawner = s.controllers->AddComponent<Instantiator>();
  spawner->arrivalArea = a.areaWorld;
  spawner->keepClear = {a.lowCorner, a.highCorner};
  s.controllers->AddComponent<SortingList>();
  s.drag = s.controllers->AddComponent<DragController>();
  Subscriber* subscriber = s.subscriber = s.controllers->AddComponent<Subscriber>();

  s.settings = AddSceneSound();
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
  subscriber->cam = s.camera;
}

/// The side panel that slides out from behind the rail: the category toggles over
/// the picture well with one grid of pictures per category and the palette.
void BuildSidePanel(BuildSceneParts& s) {
  const ScreenLayout& L = s.L;
  const BuildArrangement& a = s.a;
  Subscriber* subscriber = s.subscriber;
  // Its slide runs between the controller's two anchored places; the dock's scale
  // makes that run exactly the panel's width on this screen, so the panel hides
  // fully behind the rail.
  const float k = s.U(a.panelWidth) / (Subscriber::kPanelOpenX - Subscriber::kPanelClosedX);
  auto D = [&](float mm) { return s.U(mm) / k; };  // millimetres in the dock's units
  GameObject* dock = Element("Panel Dock", s.mainUI, {0, 0.5f}, {s.U(a.railWidth) - Subscriber::kPanelClosedX * k, 0},
                             {D(a.railWidth + a.panelWidth), D(L.heightMm)}, {0, 0.5f});
  dock->localScale = {k, k, 1};
  s.panel = Element("Build Panel", dock, {0, 0.5f}, {Subscriber::kPanelClosedX, 0},
                    {D(a.railWidth + a.panelWidth), D(L.heightMm - 2 * a.panelInset)}, {1, 0.5f});
  Panel(s.panel, kCream, D(kPanelCornerMm));
  subscriber->rectBuild = RectOf(s.panel);
  // Panel content is placed from the panel's top-left corner (it starts at the screen's left edge).
  const float panelTop = L.heightMm - a.panelInset;
  auto FromPanelTop = [&](engine::Rect mm) { return Vector2{D(mm.x), D(mm.YMax() - panelTop)}; };

  s.categories = Element("Categories", s.panel, {0, 1}, FromPanelTop(a.categories),
                         {D(a.categories.width), D(a.categories.height)}, {0, 1});
  s.categories->tag = "Categories";
  auto* categoryLayout = s.categories->AddComponent<ui::GridLayoutGroup>();
  categoryLayout->cellSize = {D(L.target), D(L.target)};
  categoryLayout->spacing = {D(L.gap), D(L.gap)};
  categoryLayout->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  categoryLayout->constraintCount = a.categoryColumns;
  auto* categoryGroup = s.categories->AddComponent<ui::ToggleGroup>();
  categoryGroup->allowSwitchOff = true;
  for (const CategorySlot& slot : kCategories)
    s.hub->*slot.field =
        IconToggle(slot.name, s.categories, slot.icon, {0.5f, 0.5f}, {0, 0}, D(L.target), categoryGroup);

  s.well = Element("Scroll", s.panel, {0, 1}, FromPanelTop(a.well), {D(a.well.width), D(a.well.height)}, {0, 1});
  s.well->tag = "MainScroll";
  auto* well = s.well->AddComponent<ui::Image>();
  well->color = kWellColour;
  well->cornerRadius = D(kWellCornerMm);
  s.well->AddComponent<ui::Mask>();
  auto* scrollRect = s.well->AddComponent<ui::ScrollRect>();
  scrollRect->horizontal = false;
  for (size_t i = 0; i < subscriber->grid.size(); ++i) {
    GameObject* grid = MakeGrid(s.well, i == subscriber->grid.size() - 1);
    auto* layoutGroup = grid->GetComponent<ui::GridLayoutGroup>();
    layoutGroup->cellSize = {D(a.tile), D(a.tile)};
    layoutGroup->spacing = {D(L.gap), D(L.gap)};
    layoutGroup->padding = {D(a.wellPadding), D(a.wellPadding), D(a.wellPadding), D(a.wellPadding)};
    layoutGroup->constraintCount = a.tileColumns;
    subscriber->grid[i] = RectOf(grid);
  }
  subscriber->color = subscriber->grid.back();
  scrollRect->content = subscriber->grid[0];
}

/// The rail: the two modes with the chosen colour, the eraser and save.
void BuildRail(BuildSceneParts& s) {
  const ScreenLayout& L = s.L;
  const BuildArrangement& a = s.a;
  Subscriber* subscriber = s.subscriber;
  s.rail = Element("Rail", s.mainUI, {0, 0.5f}, {0, 0}, {s.U(a.railWidth), s.U(L.heightMm)}, {0, 0.5f});
  // Opaque: the closed panels slide away under the rail and must not show through it.
  Panel(s.rail, {kCream.r, kCream.g, kCream.b, 1}, 0);
  auto* modes = s.rail->AddComponent<ui::ToggleGroup>();
  modes->allowSwitchOff = true;
  auto RailSpot = [&](float centreFromBottomMm) { return Vector2{0, s.U(centreFromBottomMm)}; };
  const float railTop = L.heightMm - L.margin - L.target / 2;
  const float step = L.target + L.gap;
  s.hub->buildToggle =
      IconToggle("Build Toggle", s.rail, "IconBuild", {0.5f, 0}, RailSpot(railTop), s.U(L.target), modes);
  s.hub->colorToggle =
      IconToggle("Colour Toggle", s.rail, "IconColour", {0.5f, 0}, RailSpot(railTop - step), s.U(L.target), modes);
  // The chosen colour shows as a dot on the colour toggle's corner.
  GameObject* chosen = Element("Colour Image", s.hub->colorToggle->Owner(), {1, 0},
                               {-s.U(L.target * kColourDotInset), s.U(L.target * kColourDotInset)},
                               {s.U(L.target * kColourDotSize), s.U(L.target * kColourDotSize)});
  subscriber->colorImage = chosen->AddComponent<ui::Image>();
  subscriber->colorImage->cornerRadius = kRound;
  subscriber->colorImage->color = kUnseen;
  subscriber->colorImage->raycastTarget = false;
  subscriber->undoToggle = IconToggle("Erase Toggle", s.rail, "IconErase", {0.5f, 0}, RailSpot(railTop - 2 * step),
                                      s.U(L.target));
  // Save is the rail's, at its foot or, where the rail is too short for it, beside it.
  subscriber->saveButton = IconButton("Save Button", s.rail, "IconSave", {0, 0}, s.U(a.save.Center()), s.U(L.target));
}

/// Over the building area: the erase sign, the settings button, the zoom, the garden
/// tools in the zoom's place, the hide toggle and the way back, which keeps the draft.
void BuildTools(BuildSceneParts& s) {
  const ScreenLayout& L = s.L;
  const BuildArrangement& a = s.a;
  Subscriber* subscriber = s.subscriber;
  // While erasing, a big eraser at the top of the building area says so, left of the
  // corner buttons so that it never lies over one of them.
  // Where the strip beside the open panel is too narrow for that, it stands below them.
  const float cornerLeft = std::min({a.hide.x, a.back.x, a.settings.x}) - L.gap;
  const float signHalf = L.target * kEraseSignSize / 2;
  float signX = std::max(a.area.x + signHalf, (a.area.x + cornerLeft) / 2), signTop = L.margin;
  if (signX + signHalf > cornerLeft) {
    signX = a.area.Center().x;
    signTop = L.heightMm - std::min({a.hide.y, a.back.y, a.settings.y}) + L.gap;
  }
  GameObject* eraseSign = Element("Erase Sign", s.mainUI, {0, 1}, {s.U(signX), -s.U(signTop)},
                                  {s.U(L.target * kEraseSignSize), s.U(L.target * kEraseSignSize)}, {0.5f, 1});
  subscriber->undoImage = eraseSign->AddComponent<ui::Image>();
  subscriber->undoImage->SetSprite("UI/IconErase");
  subscriber->undoImage->preserveAspect = true;
  subscriber->undoImage->raycastTarget = false;
  subscriber->undoImage->color = kUnseen;

  // Grown-ups' settings: smaller, left of the corner buttons.
  s.settingsButton =
      IconButton("Settings Button", s.mainUI, "IconSettings", {0, 0}, s.U(a.settings.Center()), s.U(a.settings.width));

  // Zoom: a chunky slider between a near and a far picture, bottom right.
  s.zoom = Element("Zoom", s.mainUI, {0, 0}, s.U(a.zoom.Min()), s.U(a.zoom.Size()), {0, 0});
  Panel(s.zoom, kCream, s.U(a.zoom.height / 2));
  const float iconMm = L.target * kZoomIconSize;
  Icon(Element("Near", s.zoom, {0, 0.5f}, {s.U(a.zoom.height / 2), 0}, {s.U(iconMm), s.U(iconMm)}), "IconZoomIn", 0);
  Icon(Element("Far", s.zoom, {1, 0.5f}, {-s.U(a.zoom.height / 2), 0}, {s.U(iconMm), s.U(iconMm)}), "IconZoomOut", 0);
  subscriber->zoomSlider = uikit::Slider("Zoom Slider", s.zoom, {0.5f, 0.5f}, {0, 0},
                                         {s.U(a.zoom.width - 2 * a.zoom.height), s.U(L.target)}, a.zoomIn, a.zoomOut,
                                         a.defaultZoom);

  // The garden tools, shown while a decoration is selected, in the zoom's place.
  GameObject* tools = Element("Garden Tools", s.mainUI, {0, 0}, s.U(a.tools.Min()), s.U(a.tools.Size()), {0, 0});
  Panel(tools, kCream, s.U(a.tools.height / 2));
  auto* toolsGroup = tools->AddComponent<engine::CanvasGroup>();
  toolsGroup->alpha = 0;
  toolsGroup->interactable = false;
  s.drag->customizableUI = tools;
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
  // One row, or two rows of three where one does not fit.
  const float toolPad = 1.5f;
  for (size_t i = 0; i < std::size(toolList); ++i) {
    const Tool& t = toolList[i];
    const auto column = static_cast<float>(static_cast<int>(i) % a.toolColumns);
    const auto row = static_cast<float>(static_cast<int>(i) / a.toolColumns);
    const Vector2 at{toolPad + L.target / 2 + column * (L.target + L.gap), -toolPad - L.target / 2 - row * (L.target + L.gap)};
    auto* b = IconButton(t.name, tools, t.icon, {0, 1}, s.U(at), s.U(L.target));
    OnClick(b, [call = t.call, more = t.more] {
      if (DragController::Instance) (DragController::Instance.Get()->*call)(more);
    });
  }
  tools->SetActive(false);
  auto* zoomWay = s.mainUI->AddComponent<GivesWay>();
  zoomWay->Set(s.zoom, tools);
  // Where there is no room for them beside the open side panel, the zoom and save wait
  // for it to close.
  const std::vector<engine::Ref<ui::Toggle>> panelOpen{s.hub->buildToggle, s.hub->colorToggle};
  if (a.zoomPutAway) zoomWay->whileOn = panelOpen;
  if (a.savePutAway) {
    auto* saveWay = s.mainUI->AddComponent<GivesWay>();
    saveWay->Set(subscriber->saveButton->Owner(), nullptr);
    saveWay->whileOn = panelOpen;
  }

  // The hide toggle stays outside the hidden interface, so it can bring it back.
  subscriber->UIToggle =
      IconToggle("Hide Toggle", s.canvas, "IconHide", {0, 0}, s.U(a.hide.Center()), s.U(L.target));
  // Back never loses the house: it is kept as a draft and comes back on the next visit.
  // A draft that cannot be written keeps the child here, with the could-not-save card
  // over the save panel (the save panel is built below).
  auto* draft = s.controllers->AddComponent<BuildDraft>();
  draft->building = s.building;
  draft->spritePart = engine::Resources::FindTemplate("Templates/SpritePart");
  // Nor does any other way out: quitting, going out of sight, or a game that is killed.
  auto* keeper = s.controllers->AddComponent<DraftKeeper>();
  keeper->draft = draft;
  s.couldNotSave = std::make_shared<engine::Ref<SaveBuilding>>();
  s.backButton = AddBackToMenuButton(s.mainUI, s.U(a.back.Center()), s.U(L.target),
                                     [keeperRef = engine::Ref<DraftKeeper>(keeper), couldNotSave = s.couldNotSave] {
                                       if (!keeperRef || keeperRef->KeepNow()) return true;
                                       if (*couldNotSave) (*couldNotSave)->SayCouldNotSave();
                                       return false;
                                     });

  // Settings: music, effects and mute (behind the grown-ups' question, below).
  s.settingsScreen = AddSettingsScreen(s.canvas, s.settings);
}

/// What the controls do, then what lies over them: the tutorial, the save panel,
/// the screen adaptation, the grown-ups' question and the loading veil.
void WireBuildScene(BuildSceneParts& s) {
  Subscriber* subscriber = s.subscriber;
  engine::Ref<Subscriber> controller(subscriber);
  engine::Ref<GameObject> settingsRef(s.settingsScreen);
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
  OnClick(s.settingsButton, [settingsRef] {
    if (settingsRef) settingsRef->SetActive(true);
  });
  // Tobrik leads a first play; once the tutorial is done his overlay stays hidden.
  TutorialControls tutorialControls;
  tutorialControls.mainUI = s.mainUI;
  tutorialControls.categories = s.categories;
  tutorialControls.well = s.well;
  tutorialControls.rail = s.rail;
  tutorialControls.buildPanel = s.panel;
  tutorialControls.backButton = s.backButton ? s.backButton->Owner() : nullptr;
  tutorialControls.hideToggle = subscriber->UIToggle->Owner();
  tutorialControls.zoom = s.zoom;
  tutorialControls.settingsButton = s.settingsButton->Owner();
  tutorialControls.hub = s.hub;
  tutorialControls.subscriber = subscriber;
  DialogContainer* tutorial = AddTutorial(s.canvas, tutorialControls);
  // Last among the canvas's children, so the save panel draws over everything.
  GameObject* savePanel = BuildSavePanel(s.canvas, subscriber->saveButton.Get());
  HandTutorialTheSavePanel(tutorial, savePanel);
  *s.couldNotSave = engine::World::Current().FindObjectOfType<SaveBuilding>();

  // The screen adaptation names the picture well and the dialogue box (the save panel's
  // message card). The tablet test that picked this arrangement is its own, so on a
  // tablet it sets them to where the tablet arrangement put them; on a phone it leaves
  // them (the build screen has no row for it to space).
  GameObject* adaptation = GameObject::Create("Screen Adaptation", s.canvas);
  adaptation->AddComponent<engine::RectTransform>();
  auto* detector = adaptation->AddComponent<AspectRationDetector>();
  engine::RectTransform* wellRect = RectOf(s.well);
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
  AddParentalGate(s.canvas, s.settingsButton, s.settingsScreen);
  // The loading veil covers everything, the save panel too.
  AddLoadingScreen(s.canvas);
}

}  // namespace

void BuildBuildScene() {
  // One ads manager for the whole run, before anything else: it has started by
  // the time any other start step of the scene reaches it.
  AdmobManager::ForThisRun();
  engine::RenderSystem::clearColor = kSkyColour;

  const ScreenLayout layout = ScreenLayout::ForCanvas();
  const BuildArrangement arrangement = Arrange(layout);
  BuildSceneParts s{layout, arrangement};
  BuildWorld(s);
  AddControllers(s);

  s.canvas = GameObject::Create("Interface");
  s.canvas->AddComponent<engine::RectTransform>();
  s.canvas->AddComponent<engine::Canvas>();
  s.mainUI = Fill("Main UI", s.canvas);
  s.subscriber->mainUI = s.mainUI->AddComponent<engine::CanvasGroup>();
  BuildSidePanel(s);
  BuildRail(s);
  BuildTools(s);
  WireBuildScene(s);
}

}  // namespace game
