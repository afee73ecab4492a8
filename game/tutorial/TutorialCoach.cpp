#include "game/tutorial/TutorialCoach.h"

#include <algorithm>
#include <optional>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"
#include "game/build/Colour.h"
#include "game/build/Subscriber.h"
#include "game/persistence/SaveBuilding.h"
#include "game/tutorial/ScreenRects.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using Kind = DialogueAction::Kind;

GameObject* CoachTagged(const std::string& tag) { return engine::World::Current().FindWithTag(tag); }

// A point of `part` where a tap lands on the part itself, not on a door or window over it.
std::optional<Vector2> FreeSpotOn(const GameObject* part, const engine::Rect& screen) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera || screen.Empty()) return std::nullopt;
  // From the middle outwards, so the hand sits as central as it can.
  for (float dy : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f})
    for (float dx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
      const Vector2 p{screen.x + screen.width * dx, screen.y + screen.height * dy};
      const engine::Vector3 w = camera->ScreenToWorld({p.x, p.y, 0});
      const auto* hit = engine::Physics2D::OverlapPoint({w.x, w.y});
      if (hit && hit->Owner() == part) return p;
    }
  return std::nullopt;
}

// The swatches shown in the palette, depth first, as the child sees them.
void CollectShownSwatches(GameObject* o, std::vector<Colour*>& out) {
  if (o->IsDestroying() || !o->ActiveSelf()) return;
  if (auto* c = o->GetComponent<Colour>()) out.push_back(c);
  for (const auto& child : o->Children()) CollectShownSwatches(child.get(), out);
}

}  // namespace

GameObject* TutorialCoach::Controls::Shown(std::string_view name) const {
  for (const auto& [n, control] : named)
    if (n == name) return control && control->ActiveInHierarchy() ? control.Get() : nullptr;
  return nullptr;
}

void TutorialCoach::Begin(const DialogueAction& a) {
  action_ = &a;
  before_.clear();
  if (!a.tag.empty())
    for (GameObject* o : engine::World::Current().FindGameObjectsWithTag(a.tag)) before_.emplace_back(o);
  switch (a.kind) {
    case Kind::Swatch:
      if (controls.subscriber) startColour_ = controls.subscriber->currentColour;
      break;
    case Kind::Paint:
      if (GameObject* part = CoachTagged(a.tag))
        if (auto* r = part->GetComponent<engine::SpriteRenderer>()) startColour_ = r->color;
      // The colour is chosen: the palette makes way for the house.
      ClosePanels();
      break;
    case Kind::Open:
      // The save button works only with the panels closed: Tobrik closes them for the child.
      ClosePanels();
      break;
    case Kind::Drag:
      // The whole house is in view for the work on it, however narrow the screen; the
      // build panel comes back once the part is on.
      reopenBuild_ = controls.buildToggle && controls.buildToggle->IsOn();
      ClosePanels();
      break;
    case Kind::Save: {
      // The first house goes into the first free slot; with every slot taken, the
      // first one is chosen and the save asks before it replaces anything.
      SaveBuilding* saver = controls.saver.Get();
      chosenSlot_.clear();
      slotLooked_ = false;
      if (!saver || !saver->toggleGroup) break;
      auto slots = saver->toggleGroup->Owner()->GetComponentsInChildren<engine::ui::Toggle>();
      engine::ui::Toggle* pick = nullptr;
      for (auto* t : slots)
        if (SaveBuilding::ReadSlotState(t->Owner()->name) == SaveBuilding::SlotState::Free) {
          pick = t;
          break;
        }
      if (!pick && !slots.empty()) pick = slots.front();
      if (pick) {
        pick->SetIsOn(true);
        chosenSlot_ = pick->Owner()->name;
      }
      break;
    }
    default:
      break;
  }
}

void TutorialCoach::End() {
  action_ = nullptr;
  if (reopenBuild_ && controls.buildToggle && controls.buildToggle->Owner()->ActiveInHierarchy())
    controls.buildToggle->SetIsOn(true);
  reopenBuild_ = false;
}

void TutorialCoach::ClosePanels() {
  for (const auto& toggle : {controls.colourToggle, controls.buildToggle})
    if (toggle && toggle->Owner()->ActiveInHierarchy()) toggle->SetIsOn(false);
}

bool TutorialCoach::Done() const {
  if (!action_) return false;
  const DialogueAction& a = *action_;
  switch (a.kind) {
    case Kind::Pick:
      for (GameObject* o : engine::World::Current().FindGameObjectsWithTag(a.tag))
        if (std::none_of(before_.begin(), before_.end(), [o](const auto& b) { return b.Get() == o; })) return true;
      return false;
    case Kind::Drag: {
      GameObject* part = CoachTagged(a.tag);
      return part && part->Parent() && part->Parent()->tag == a.onto;
    }
    case Kind::Swatch:
      return controls.subscriber && !(controls.subscriber->currentColour == startColour_);
    case Kind::Paint: {
      GameObject* part = CoachTagged(a.tag);
      auto* r = part ? part->GetComponent<engine::SpriteRenderer>() : nullptr;
      return r && !(r->color == startColour_);
    }
    case Kind::Open:
      return controls.Shown(a.shows) != nullptr;
    case Kind::Save: {
      const SaveBuilding* saver = controls.saver.Get();
      if (!saver || chosenSlot_.empty() || !saver->savePanel) return false;
      // The slot's file changes only while the panel is open or a save runs: it is read
      // once each time they end, not every frame the child spends elsewhere.
      if (saver->IsSaving() || saver->savePanel->ActiveInHierarchy()) {
        slotLooked_ = false;
        return false;
      }
      if (!slotLooked_) {
        slotLooked_ = true;
        slotKept_ = SaveBuilding::ReadSlotState(chosenSlot_) == SaveBuilding::SlotState::Full;
      }
      return slotKept_;
    }
    case Kind::None:
      break;
  }
  return false;
}

bool TutorialCoach::AnswerForChild() {
  if (!action_) return false;
  const DialogueAction& a = *action_;
  GameObject* control = nullptr;
  switch (a.kind) {
    case Kind::Open:
      control = controls.Shown(a.target);
      break;
    case Kind::Save: {
      // The overwrite question is the child's own to answer, and a save under way needs no second press.
      const SaveBuilding* saver = controls.saver.Get();
      if (saver && ((saver->info && saver->info->ActiveInHierarchy()) || saver->IsSaving())) return true;
      if (controls.saveConfirm && controls.saveConfirm->ActiveInHierarchy()) control = controls.saveConfirm.Get();
      break;
    }
    default:
      return false;
  }
  if (auto* button = control ? control->GetComponent<engine::ui::Button>() : nullptr) button->OnPointerClick({});
  return true;
}

TutorialCoach::Target TutorialCoach::Where() const {
  Target t;
  if (!action_) return t;
  const DialogueAction& a = *action_;
  const auto at = [&t](const engine::Rect& r, GameObject* element = nullptr) {
    if (r.Empty()) return;
    t.shown = true;
    t.from = r;
    t.tip = r.Center();
    t.element = element;
  };
  switch (a.kind) {
    case Kind::Pick:
      // The first picture the child may press in the panel that is open, and not
      // the one already in the building (pressing that would take it away).
      if (GameObject* grid = CoachTagged("Grid"))
        for (auto* button : grid->GetComponentsInChildren<engine::ui::Button>())
          if (button->interactable && button->Owner()->ActiveInHierarchy() &&
              std::none_of(before_.begin(), before_.end(),
                           [button](const auto& b) { return b && b->name == button->Owner()->name; })) {
            at(ElementScreenRect(button->Owner()), button->Owner());
            break;
          }
      break;
    case Kind::Drag: {
      GameObject* part = CoachTagged(a.tag);
      GameObject* anchor = CoachTagged(a.onto);
      engine::Camera* camera = engine::Camera::Main();
      if (!part || !anchor || !camera) break;
      const engine::Rect from = SpriteScreenRect(part);
      const engine::Vector3 p = camera->WorldToScreen(part->Position());
      const engine::Vector3 q = camera->WorldToScreen(anchor->Position());
      const Vector2 shift{q.x - p.x, q.y - p.y};
      at(from);
      t.gesture = TutorialPointer::Gesture::Drag;
      t.to = {from.x + shift.x, from.y + shift.y, from.width, from.height};
      t.tipTo = t.tip + shift;
      break;
    }
    case Kind::Swatch: {
      // A bright swatch that is not the colour already chosen.
      const Subscriber* s = controls.subscriber.Get();
      std::vector<Colour*> swatches;
      if (controls.palette && controls.palette->ActiveInHierarchy())
        CollectShownSwatches(controls.palette.Get(), swatches);
      // Only one the child sees whole: not one half scrolled out of the well.
      const engine::Rect well =
          controls.palette && controls.palette->Parent() ? ElementScreenRect(controls.palette->Parent()).Grown(1) : engine::Rect{};
      for (size_t i = 0; i < swatches.size(); ++i) {
        Colour* c = swatches[(i + 2) % swatches.size()];
        GameObject* face = c->Owner()->Child(0);
        auto* image = face ? face->GetComponent<engine::ui::Image>() : nullptr;
        if (s && image && image->color == s->currentColour) continue;
        const engine::Rect shown = ElementScreenRect(c->Owner());
        if (!well.Empty() && !well.Encloses(shown)) continue;
        at(shown, c->Owner());
        break;
      }
      break;
    }
    case Kind::Paint:
      if (GameObject* part = CoachTagged(a.tag)) {
        const engine::Rect r = SpriteScreenRect(part);
        if (auto spot = FreeSpotOn(part, r)) {
          at(r);
          t.tip = *spot;
          t.gesture = TutorialPointer::Gesture::DoubleTap;
        }
      }
      break;
    case Kind::Open:
      if (GameObject* control = controls.Shown(a.target)) {
        auto* button = control->GetComponent<engine::ui::Button>();
        if (!button || button->interactable) at(ElementScreenRect(control), control);
      }
      break;
    case Kind::Save: {
      // While the overwrite question is up, the choice is the child's own.
      const SaveBuilding* saver = controls.saver.Get();
      if (saver && saver->info && saver->info->ActiveInHierarchy()) break;
      if (saver && saver->IsSaving()) break;
      if (controls.saveConfirm && controls.saveConfirm->ActiveInHierarchy())
        at(ElementScreenRect(controls.saveConfirm.Get()), controls.saveConfirm.Get());
      break;
    }
    case Kind::None:
      break;
  }
  return t;
}

}  // namespace game
