/*
 * Builds the game's widgets in code out of plain objects with rects, images and texts. Element
 * (fixed size) and Fill (stretched over its parent) make the rects that the larger builders are
 * assembled from. Decorative images have raycastTarget switched off, so a touch lands on the one
 * image of a widget meant to catch it. Slot faces are built once by MakeSlotFace and then updated
 * through the ShowSlot functions, which share the photo's active flag and therefore depend on
 * their order: picture, then full, then damaged.
 */
#include "game/scenes/UiKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace game::uikit {

using engine::GameObject;
using engine::Vector2;

GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                    Vector2 pivot) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<engine::RectTransform>()->Place(anchor, position, size, pivot);
  return o;
}

GameObject* Fill(const std::string& name, GameObject* parent, float inset) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<engine::RectTransform>()->Stretch(inset);
  return o;
}

engine::RectTransform* RectOf(GameObject* o) { return o ? o->GetComponent<engine::RectTransform>() : nullptr; }

// The shadow and face become the first children of the object, so call this before adding the
// card's contents. The image returned is the visible face, not the clear one that catches touches.
engine::ui::Image* Panel(GameObject* o, engine::Color color, float radius) {
  // A soft shadow a little below the panel gives it weight without a hard line.
  GameObject* shadow = Fill("Shadow", o, 0);
  RectOf(shadow)->anchoredPosition = {0, -5};
  auto* s = shadow->AddComponent<engine::ui::Image>();
  s->color = kShadow;
  s->cornerRadius = radius;
  s->raycastTarget = false;
  GameObject* face = Fill("Face", o, 0);
  auto* f = face->AddComponent<engine::ui::Image>();
  f->color = color;
  f->cornerRadius = radius;
  f->raycastTarget = false;
  // The panel itself catches touches so they never fall through to the building.
  auto* hit = o->AddComponent<engine::ui::Image>();
  hit->color = engine::Color::Clear();
  return f;
}

engine::ui::Image* Icon(GameObject* parent, const std::string& picture, float inset) {
  GameObject* o = Fill("Icon", parent, inset);
  auto* image = o->AddComponent<engine::ui::Image>();
  image->SetSprite("UI/" + picture);
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

namespace {

// Unlike Panel, the face sits on the object itself and keeps its raycastTarget, so the button or
// toggle added to the same object has something to be touched by.
void RoundFace(GameObject* o, engine::Color color) {
  GameObject* shadow = Fill("Shadow", o, 2);
  RectOf(shadow)->anchoredPosition = {0, -4};
  auto* s = shadow->AddComponent<engine::ui::Image>();
  s->color = kShadow;
  s->cornerRadius = kRound;
  s->raycastTarget = false;
  auto* face = o->AddComponent<engine::ui::Image>();
  face->color = color;
  face->cornerRadius = kRound;
}

}  // namespace

engine::ui::Button* IconButton(const std::string& name, GameObject* parent, const std::string& picture,
                               Vector2 anchor, Vector2 position, float size) {
  GameObject* o = Element(name, parent, anchor, position, {size, size});
  RoundFace(o, {1, 1, 1, 1});
  // The inset grows with the button: at size 100 it is 6 on each side, leaving an icon 88 across.
  Icon(o, picture, size * 0.06f);
  return o->AddComponent<engine::ui::Button>();
}

engine::ui::Toggle* IconToggle(const std::string& name, GameObject* parent, const std::string& picture,
                               Vector2 anchor, Vector2 position, float size, engine::ui::ToggleGroup* group) {
  GameObject* o = Element(name, parent, anchor, position, {size, size});
  RoundFace(o, {1, 1, 1, 1});
  GameObject* ring = Fill("On", o, -5);
  auto* glow = ring->AddComponent<engine::ui::Image>();
  glow->color = kSun;
  glow->cornerRadius = kRound;
  glow->raycastTarget = false;
  // RoundFace has already added its shadow, so the ring is moved to the front of the child list to
  // come before both shadow and icon. Its inset of -5 lets it reach past the button's edge.
  ring->SetSiblingIndex(0);
  Icon(o, picture, size * 0.06f);
  auto* toggle = o->AddComponent<engine::ui::Toggle>();
  toggle->graphic = glow;
  if (group) toggle->SetGroup(group);
  // The toggle starts off without telling listeners, once its graphic and group are in place.
  toggle->SetIsOnWithoutNotify(false);
  return toggle;
}

engine::ui::Slider* Slider(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                           Vector2 size, float min, float max, float value) {
  GameObject* o = Element(name, parent, anchor, position, size);
  // The bar is thinner than the control: a slider 64 high gets a track of about 23, while the
  // handle keeps the full 64 as a target for the finger.
  GameObject* track = Element("Track", o, {0.5f, 0.5f}, {0, 0}, {size.x, size.y * 0.36f});
  auto* t = track->AddComponent<engine::ui::Image>();
  t->color = kCreamEdge;
  t->cornerRadius = kRound;
  GameObject* fillArea = Element("Fill Area", o, {0.5f, 0.5f}, {0, 0}, {size.x, size.y * 0.36f});
  GameObject* fill = GameObject::Create("Fill", fillArea);
  auto* fillRect = fill->AddComponent<engine::RectTransform>();
  fillRect->Stretch(0);
  auto* f = fill->AddComponent<engine::ui::Image>();
  f->color = kSky;
  f->cornerRadius = kRound;
  f->raycastTarget = false;
  GameObject* handleArea = Fill("Handle Area", o, 0);
  GameObject* handle = Element("Handle", handleArea, {0, 0.5f}, {0, 0}, {size.y, size.y});
  RoundFace(handle, {1, 1, 1, 1});
  // For a handle of 64 the inset is about 18 on each side, which leaves a dot some 28 across.
  GameObject* dot = Fill("Dot", handle, size.y * 0.28f);
  auto* d = dot->AddComponent<engine::ui::Image>();
  d->color = kSky;
  d->cornerRadius = kRound;
  d->raycastTarget = false;
  auto* slider = o->AddComponent<engine::ui::Slider>();
  slider->minValue = min;
  slider->maxValue = max;
  slider->fillRect = fillRect;
  slider->handleRect = RectOf(handle);
  // The range and both rects are set before the value, so the value is placed within the final
  // limits; no listener hears of it.
  slider->SetValueWithoutNotify(value);
  return slider;
}

GameObject* Veiled(const std::string& name, GameObject* parent) {
  GameObject* screen = Fill(name, parent);
  // This image keeps its raycastTarget, so the veil stops touches from reaching what lies under
  // it.
  screen->AddComponent<engine::ui::Image>()->color = kVeil;
  return screen;
}

// Returns the card, not the veil around it. To show or hide the whole thing a caller needs the
// card's Parent(), as BuildSavePanel does; hiding the card alone would leave the veil up and
// catching touches.
GameObject* VeiledCard(const std::string& name, GameObject* parent, Vector2 size, float shift, float radius) {
  GameObject* card = Element("Card", Veiled(name, parent), {0.5f, 0.5f}, {0, shift}, size);
  Panel(card, kCream, radius);
  return card;
}

GameObject* StatusCard(GameObject* cover, const std::string& picture, const std::string& words) {
  GameObject* card = Element("Card", cover, {0.5f, 0.5f}, {0, 0}, {360, 220});
  Panel(card, kCream, 30);
  Icon(Element("Icon", card, {0.5f, 1}, {0, -70}, {90, 90}), picture, 0);
  Label("Text", Element("Label", card, {0.5f, 0}, {0, 44}, {320, 50}), words, 32);
  return card;
}

// The slot must already have a rect of fixed size, because the house icon's inset is worked out
// from its sizeDelta.
SlotFace MakeSlotFace(GameObject* slot, int number, float badgeSize) {
  SlotFace face;
  auto* picture = Fill("Picture", slot)->AddComponent<engine::ui::Image>();
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  face.picture = picture;
  // The window of the slot frame (UI/SlotButton), where the house's own picture goes.
  GameObject* window = GameObject::Create("Photo", slot);
  // The anchors are fractions of the slot, so the window follows its size: in a slot of 184 by 138
  // it is about 153 by 108. The zero sizeDelta below keeps it exactly on those anchors.
  window->AddComponent<engine::RectTransform>()->SetAnchors({0.083f, 0.125f}, {0.917f, 0.91f});
  RectOf(window)->sizeDelta = {0, 0};
  auto* photo = window->AddComponent<engine::ui::Image>();
  photo->preserveAspect = true;
  photo->raycastTarget = false;
  // Hidden until a picture arrives; ShowSlotFull reads this flag to decide whether the house icon
  // is needed.
  window->SetActive(false);
  face.photo = photo;
  face.house = Icon(slot, "IconHome", RectOf(slot)->sizeDelta.y * 0.22f);
  // Anchor and pivot are both the bottom right corner, so the offset moves the badge inwards: a
  // badge of 44 stands about 10 units from each edge.
  GameObject* badge = Element("Number", slot, {1, 0}, {-badgeSize * 0.22f, badgeSize * 0.22f},
                              {badgeSize, badgeSize}, {1, 0});
  auto* dot = badge->AddComponent<engine::ui::Image>();
  dot->cornerRadius = kRound;
  dot->raycastTarget = false;
  face.badge = dot;
  Label("Digit", badge, std::to_string(number), badgeSize * 0.62f, engine::Color::White());
  ShowSlotFull(face, false);
  return face;
}

void ShowSlotFull(const SlotFace& face, bool full) {
  if (face.picture) {
    face.picture->SetSprite(full ? "UI/SlotButton" : "UI/SlotButtonEmpty");
    face.picture->color = full ? engine::Color::White() : engine::Color{1, 1, 1, 0.55f};
  }
  // The house icon stands in for a full slot without a photo. ShowSlotPicture must therefore run
  // first; otherwise this reads the photo flag left from the slot's previous contents.
  if (face.house) face.house->Owner()->SetActive(full && !(face.photo && face.photo->Owner()->ActiveSelf()));
  if (face.badge) face.badge->color = full ? kSky : kCreamEdge;
}

// Overrides what ShowSlotFull set, so it has to come after it. A later ShowSlotFull puts the usual
// frame and colours back.
void ShowSlotDamaged(const SlotFace& face) {
  if (face.picture) {
    face.picture->SetSprite("UI/SlotDamaged");
    face.picture->color = engine::Color::White();
  }
  if (face.house) face.house->Owner()->SetActive(false);
  if (face.badge) face.badge->color = kCreamEdge;
  if (face.photo) face.photo->Owner()->SetActive(false);
}

void ShowSlotPicture(const SlotFace& face, std::shared_ptr<engine::Sprite> picture) {
  // Noted before the move below, which leaves the pointer null.
  const bool shown = picture != nullptr;
  if (face.photo) {
    face.photo->sprite = std::move(picture);
    face.photo->Owner()->SetActive(shown);
  }
  // A null picture does not bring the house back here; that is left to the ShowSlotFull call that
  // follows.
  if (face.house && shown) face.house->Owner()->SetActive(false);
}

// The text fills its parent, so the parent's size is the text's box. Callers change wrapping or
// alignment on the returned label.
engine::ui::Text* Label(const std::string& name, GameObject* parent, const std::string& text, float size,
                        engine::Color color) {
  GameObject* o = Fill(name, parent, 0);
  auto* label = o->AddComponent<engine::ui::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = engine::ui::TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

}  // namespace game::uikit
