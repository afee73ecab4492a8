// The "demo:ui" scene: every UI control in its states on one screen, for
// looking at the toolkit and for screenshots.
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
namespace ui = engine::ui;

constexpr Color kInk = {0.18f, 0.2f, 0.3f, 1};
constexpr Color kPanel = {1, 1, 1, 0.92f};
constexpr Color kAccent = {0.26f, 0.63f, 0.28f, 1};
constexpr Color kTrack = {0.85f, 0.88f, 0.93f, 1};
constexpr Color kButton = {1.f, 0.6f, 0.15f, 1};

/// A child rect at a fixed size; `centre` from the parent's top-left, y down.
RectTransform* Box(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
  auto* rect = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  // Anchored positions count y upwards, so the downward y is negated: {230, 185} becomes (230,
  // -185) from the top-left anchor {0, 1}.
  rect->Place({0, 1}, {centre.x, -centre.y}, size);
  return rect;
}

// Takes its size from the parent, less the inset on each side: 10 inside the 60 by 60 toggle box
// leaves a mark of 40 by 40.
RectTransform* Filling(const std::string& name, GameObject* parent, float inset = 0) {
  auto* rect = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rect->Stretch(inset);
  return rect;
}

ui::Image* Flat(GameObject* o, Color color, float radius = 0) {
  auto* image = o->AddComponent<ui::Image>();
  image->color = color;
  image->cornerRadius = radius;
  return image;
}

ui::Text* Label(GameObject* parent, const std::string& text, float size, ui::TextAnchor alignment, Color color = kInk) {
  // The text gets a child of its own, so the parent can carry an image or a control.
  auto* label = Filling("Label", parent)->Owner()->AddComponent<ui::Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = alignment;
  label->color = color;
  // The label covers its whole parent, so it is kept out of touch hits and leaves them to the
  // control beneath.
  label->raycastTarget = false;
  return label;
}

// The title is also the object's name, and so part of the path by which BuildUiDemo finds the Play
// button. Callers use the returned image's owner as the parent for their controls, whose centres
// then count from the panel's top-left corner.
ui::Image* Panel(GameObject* canvas, const std::string& title, Vector2 centre, Vector2 size) {
  RectTransform* panel = Box(title, canvas, centre, size);
  ui::Image* image = Flat(panel->Owner(), kPanel, 18);
  // For a panel 400 wide this is 360 by 40 around (200, 30): a margin of 20 at each side, ending
  // at y = 50. Controls belong below that.
  RectTransform* heading = Box("Heading", panel->Owner(), {size.x / 2, 30}, {size.x - 40, 40});
  Label(heading->Owner(), title, 24, ui::TextAnchor::MiddleLeft, {0.45f, 0.48f, 0.58f, 1});
  return image;
}

ui::Toggle* MakeToggle(GameObject* parent, const std::string& text, Vector2 centre, bool on) {
  RectTransform* root = Box("Toggle " + text, parent, centre, {160, 64});
  auto* toggle = root->Owner()->AddComponent<ui::Toggle>();
  RectTransform* box = Box("Background", root->Owner(), {32, 32}, {60, 60});
  Flat(box->Owner(), kTrack, 14);
  RectTransform* mark = Filling("Checkmark", box->Owner(), 10);
  // The mark is the toggle's graphic, while the box around it stays visible in both states.
  toggle->graphic = Flat(mark->Owner(), kAccent, 8);
  RectTransform* labelArea = Box("Text", root->Owner(), {122, 32}, {100, 64});
  Label(labelArea->Owner(), text, 30, ui::TextAnchor::MiddleLeft);
  // Comes after the graphic is in place, and sets the starting state without telling listeners.
  toggle->SetIsOnWithoutNotify(on);
  return toggle;
}

ui::Button* MakeButton(GameObject* parent, const std::string& text, Vector2 centre, bool interactable) {
  RectTransform* rect = Box("Button " + text, parent, centre, {170, 90});
  Flat(rect->Owner(), kButton, 24);
  auto* button = rect->Owner()->AddComponent<ui::Button>();
  button->interactable = interactable;
  Label(rect->Owner(), "<b>" + text + "</b>", 32, ui::TextAnchor::MiddleCenter, Color::White());
  return button;
}

ui::Slider* MakeSlider(GameObject* parent, Vector2 centre, float value) {
  RectTransform* rect = Box("Slider", parent, centre, {340, 48});
  Flat(rect->Owner(), kTrack, 24);
  auto* slider = rect->Owner()->AddComponent<ui::Slider>();
  RectTransform* fill = Filling("Fill", rect->Owner());
  Flat(fill->Owner(), {0.3f, 0.65f, 0.95f, 1}, 24);
  RectTransform* area = Filling("Handle Slide Area", rect->Owner());
  // Insets the handle's track by 24 at each end, half the slider's height, so 340 leaves 292 of
  // travel.
  area->SetOffsetMin({24, 0});
  area->SetOffsetMax({-24, 0});
  RectTransform* handle = GameObject::Create("Handle", area->Owner())->AddComponent<RectTransform>();
  // The anchors span no width and the full height, so sizeDelta gives the width itself but adds to
  // the height: 64 wide and 48 + 16 = 64 high. With radius 32 that is a circle; the knob, inset by
  // 8, is one of 48.
  handle->anchorMin = {0, 0};
  handle->anchorMax = {0, 1};
  handle->sizeDelta = {64, 16};
  Flat(handle->Owner(), Color::White(), 32);
  RectTransform* knob = Filling("Knob", handle->Owner(), 8);
  Flat(knob->Owner(), {0.2f, 0.5f, 0.85f, 1}, 24);
  slider->fillRect = fill;
  slider->handleRect = handle;
  // Set once both rects are assigned, so the fill and the handle can follow the starting value.
  slider->SetValueWithoutNotify(value);
  return slider;
}

void MakeScrolledGrid(GameObject* parent, Vector2 centre, Vector2 size) {
  RectTransform* view = Box("Scroll View", parent, centre, size);
  Flat(view->Owner(), {0.93f, 0.95f, 0.98f, 1}, 12);
  auto* scroll = view->Owner()->AddComponent<ui::ScrollRect>();
  scroll->horizontal = false;

  RectTransform* content = GameObject::Create("Content", view->Owner())->AddComponent<RectTransform>();
  // Anchored along the top edge and as wide as the view, less 34. In a view of 330 the content is
  // 296 wide, and the shift of -17 puts its left edge at 0, leaving the 34 free on the right for
  // the scrollbar.
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {-34, 0};
  content->anchoredPosition = {-17, 0};
  auto* grid = content->Owner()->AddComponent<ui::GridLayoutGroup>();
  grid->cellSize = {86, 86};
  grid->spacing = {12, 12};
  grid->padding = {12, 12, 12, 12};
  grid->childAlignment = ui::TextAnchor::UpperCenter;
  grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  // The height starts at 0 and comes from the grid: 18 tiles in 3 columns make 6 rows, so 6 * 86 +
  // 5 * 12 + 24 = 600. In a view of 480 that leaves 120 to scroll.
  content->Owner()->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  const Color tiles[] = {{0.96f, 0.4f, 0.4f, 1}, {1.f, 0.75f, 0.2f, 1}, {0.45f, 0.8f, 0.4f, 1},
                         {0.3f, 0.7f, 0.95f, 1}, {0.65f, 0.5f, 0.9f, 1}, {0.95f, 0.55f, 0.8f, 1}};
  for (int i = 0; i < 18; ++i) {
    auto* cell = GameObject::Create("Tile " + std::to_string(i + 1), content->Owner())->AddComponent<RectTransform>();
    // Six colours over three columns: the pattern repeats every two rows.
    Flat(cell->Owner(), tiles[i % 6], 16);
    cell->Owner()->AddComponent<ui::Button>();
    Label(cell->Owner(), "<b>" + std::to_string(i + 1) + "</b>", 36, ui::TextAnchor::MiddleCenter, Color::White());
  }
  scroll->content = content;

  RectTransform* bar = GameObject::Create("Scrollbar", view->Owner())->AddComponent<RectTransform>();
  // Hangs on the right edge, 8 in from it and 20 wide, so in a view of 330 it spans 302 to 322,
  // clear of the content. The height is the view's less 24, which leaves 12 at the top and bottom.
  bar->anchorMin = {1, 0};
  bar->anchorMax = {1, 1};
  bar->pivot = {1, 0.5f};
  bar->sizeDelta = {20, -24};
  bar->anchoredPosition = {-8, 0};
  Flat(bar->Owner(), kTrack, 10);
  auto* scrollbar = bar->Owner()->AddComponent<ui::Scrollbar>();
  RectTransform* handle = Filling("Handle", bar->Owner());
  Flat(handle->Owner(), {0.55f, 0.6f, 0.72f, 1}, 10);
  scrollbar->handleRect = handle;
  scroll->verticalScrollbar = scrollbar;

  // The layout must run first: until then the content has no height, and a normalized position has
  // nothing to be a fraction of. At 0.55 the list rests near the middle, with tiles hidden past
  // both ends.
  engine::Canvas::ForceUpdateCanvases();
  scroll->SetVerticalNormalizedPosition(0.55f);
}

void BuildUiDemo() {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<engine::Canvas>();
  // Created before the other children so that they are drawn over it.
  Flat(Filling("Background", canvasObject)->Owner(), {0.78f, 0.9f, 0.98f, 1});

  RectTransform* title = Box("Title", canvasObject, {640, 50}, {1200, 70});
  Label(title->Owner(), "<b>Controls</b>", 44, ui::TextAnchor::MiddleCenter);

  // The panels form three columns, at x 30 to 430, 460 to 860 and 890 to 1250, each starting at y
  // = 100. The fixed positions suit a canvas 1280 wide; moving or resizing a panel means checking
  // its neighbours.
  GameObject* toggles = Panel(canvasObject, "Toggles", {230, 185}, {400, 170})->Owner();
  MakeToggle(toggles, "Sound", {110, 105}, true);
  MakeToggle(toggles, "Music", {300, 105}, false);

  GameObject* buttons = Panel(canvasObject, "Buttons", {230, 380}, {400, 190})->Owner();
  MakeButton(buttons, "Play", {105, 115}, true);
  MakeButton(buttons, "Locked", {295, 115}, false);

  GameObject* sliders = Panel(canvasObject, "Slider", {230, 580}, {400, 170})->Owner();
  MakeSlider(sliders, {200, 100}, 0.6f);

  GameObject* text = Panel(canvasObject, "Rich text", {660, 220}, {400, 240})->Owner();
  RectTransform* body = Box("Body", text, {200, 140}, {350, 170});
  Label(body->Owner(),
        "Paint the walls <color=#E53935><b>red</b></color>, the roof <color=#43A047><b>green</b></color> "
        "and the door <color=#1E88E5><b>blue</b></color>.\n<size=22>Tags nest: <b>bold <color=#8E24AAFF>and "
        "purple</color></b>.</size>",
        30, ui::TextAnchor::UpperLeft);

  // A canvas group fades a whole panel and keeps its controls from being touched.
  GameObject* faded = Panel(canvasObject, "Canvas group", {660, 415}, {400, 120})->Owner();
  // The group sits on this row only, so the panel's background and heading keep their full
  // strength.
  RectTransform* fadedRow = Box("Faded", faded, {200, 75}, {360, 50});
  auto* group = fadedRow->Owner()->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.4f;
  group->interactable = false;
  Flat(fadedRow->Owner(), {0.55f, 0.35f, 0.85f, 1}, 14);
  Label(fadedRow->Owner(), "<b>alpha 0.4</b>", 26, ui::TextAnchor::MiddleCenter, Color::White());

  GameObject* icons = Panel(canvasObject, "Sprites", {660, 580}, {400, 170})->Owner();
  const char* names[] = {"UI/IconPlay", "UI/IconHome", "UI/IconMusic", "UI/IconSettings"};
  for (int i = 0; i < 4; ++i) {
    // Centres at 65, 155, 245 and 335 with a width of 80 leave gaps of 10 and margins of 25 in the
    // panel of 400.
    RectTransform* icon = Box(names[i], icons, {65.f + 90.f * i, 100}, {80, 80});
    auto* image = icon->Owner()->AddComponent<ui::Image>();
    image->SetSprite(names[i]);
    image->preserveAspect = true;
  }

  GameObject* grid = Panel(canvasObject, "Scrolled grid", {1070, 382}, {360, 564})->Owner();
  MakeScrolledGrid(grid, {180, 312}, {330, 480});

  // The veil that points at one thing: dark everywhere but a hole around "Play".
  GameObject* overlayObject = GameObject::Create("Highlight");
  overlayObject->AddComponent<RectTransform>();
  // A canvas of its own, with a higher order, lays the veil over every control of the first one.
  overlayObject->AddComponent<engine::Canvas>()->sortingOrder = 10;
  auto* veil = Flat(Filling("Veil", overlayObject)->Owner(), {0.05f, 0.08f, 0.2f, 0.35f});
  veil->cutOut = ui::Image::CutOut::Ellipse;
  // The path joins the panel's title and the button's name, so renaming either means changing it
  // here too. The result is used directly, so the button must have been made by now.
  veil->cutOutTarget = engine::World::Current().FindByPath("Buttons/Button Play")->GetComponent<RectTransform>();
  veil->cutOutPadding = 18;
  // The veil covers the screen, so it must let touches through for the controls under it to keep
  // working.
  veil->raycastTarget = false;
}

// The constant has internal linkage, so the one of the same name in the render demo does not
// clash. Only the function is handed over here; no object is created at this point.
const bool registered = [] {
  engine::World::RegisterScene("demo:ui", BuildUiDemo);
  return true;
}();

}  // namespace
