#include "game/manipulation/DragController.h"

#include <algorithm>
#include <cctype>

#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/build/Draggable.h"
#include "game/build/FirstPlay.h"
#include "game/build/HouseEnum.h"
#include "game/build/Subscriber.h"
#include "game/manipulation/Feedback.h"
#include "game/shell/SoundManager.h"

namespace game {

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;

namespace {

// An empty string counts as blank too, because all_of holds for an empty range; a tag that was
// never set therefore stops a snap. The character is taken as unsigned because isspace is
// undefined for negative values.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The release that ends a carry: the primary button came up, or the only finger lifted.
bool ReleasedThisFrame() {
  if (Input::GetMouseButtonUp(0)) return true;
  return Input::TouchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Ended;
}

}  // namespace

void DragController::Awake() {
  Instance = this;
  Subscriber::touchStep = [](bool erasing) {
    if (!Instance) return;
    if (erasing)
      Instance->UndoControls();
    else
      Instance->TouchControls();
  };
}

void DragController::Start() {
  const auto controllers = engine::World::Current().FindObjectsOfType<DragController>();
  if (controllers.size() <= 1) return;
  // Hand the instance on to a controller that stays, or the build controller's
  // next frame would reach a destroyed one.
  if (Instance == this) {
    for (DragController* other : controllers)
      if (other != this) {
        Instance = other;
        break;
      }
  }
  GameObject::Destroy(Owner());
}

void DragController::Reflect(engine::Reflector& r) {
  r.Enum("matOutline", matOutline, engine::SpriteRenderer::kMaterialNames);
  r.Enum("defaultOutline", defaultOutline, engine::SpriteRenderer::kMaterialNames);
  r.Field("customizableUI", customizableUI);
  r.Field("isDragged", isDragged);
  r.Field("draggedObjTag", draggedObjTag);
  r.Field("currentbaseTag", currentbaseTag);
  r.Field("selectedGardenObject", selectedGardenObject);
}

// Gestures ------------------------------------------------------------------------

bool DragController::ReadPointer() {
  // A held mouse button wins over a touch as the source of the position.
  if (Input::GetMouseButton(0)) {
    screenPosition = Input::MousePosition();
  } else if (Input::TouchCount() > 0) {
    screenPosition = Input::GetTouch(0).position;
  } else {
    return false;
  }
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  worldPosition = camera->ScreenToWorld({screenPosition.x, screenPosition.y, 0});
  // Everything after this reads the first touch.
  return Input::TouchCount() > 0;
}

GameObject* DragController::HitAtPointer(float distance) const {
  const auto hit = engine::Physics2D::Raycast(worldPosition.XY(), {0, 0}, distance);
  if (!hit) return nullptr;
  return hit.collider->Owner();
}

void DragController::TouchControls() {
  // The garden tools pop up under a finger that takes a decoration: while a part is
  // carried they let touches through, so a carry across them goes on.
  if (customizableUI)
    if (auto* group = customizableUI->GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = !isDragged;
  if ((isDragged && ReleasedThisFrame()) || IsPointerOverUIObject()) {
    Drop();
    return;
  }
  if (!ReadPointer()) return;

  const engine::Touch first = Input::GetTouch(0);
  if (first.phase == TouchPhase::Moved) {
    if (isDragged) {
      Drag();
    } else if (GameObject* hit = HitAtPointer(std::numeric_limits<float>::infinity())) {
      // Only a marker on the hit object itself counts, never one on a parent.
      if (auto* marker = hit->GetComponent<Draggable>()) {
        lastDragged = marker;
        draggedObj = hit;
        draggedObjTag = hit->tag;
        InitDrag();
        if (hit->tag == roof)
          currentbaseTag = kRoofBaseTag;
        else if (hit->tag == wall)
          currentbaseTag = kWallBaseTag;
      }
    }
  }

  if (first.phase == TouchPhase::Began && TutorialDone()) SelectionTouch();
  if (first.tapCount >= 2 && first.phase == TouchPhase::Began) RecolourTouch();
}

// A touch on a garden decoration opens the tools, and a touch on another collider closes them and
// clears the selection. A touch that hits nothing changes neither.
void DragController::SelectionTouch() {
  GameObject* hit = HitAtPointer(kTapTestDistance);
  if (!hit) return;
  auto* marker = hit->GetComponent<Draggable>();
  if (marker && hit->tag == kGardenTag) {
    // The callback runs after the shake, when the part or this controller may already be
    // destroyed, so it holds Refs and tests both.
    engine::Ref<Draggable> touched = marker;
    engine::Ref<DragController> self = this;
    // The decoration becomes the selected one only once its shake has played.
    FeedbackShake(hit)->OnComplete([self, touched] {
      if (self && touched) self->ChangeGardenObject(touched.Get());
    });
    Customizables(true);
    return;
  }
  Customizables(false);
  if (selectedGardenObject) {
    if (auto* sprite = selectedGardenObject->GetComponent<engine::SpriteRenderer>()) sprite->material = defaultOutline;
  }
  selectedGardenObject.Reset();
}

void DragController::RecolourTouch() {
  GameObject* hit = HitAtPointer(kTapTestDistance);
  if (!hit) return;
  auto* marker = hit->GetComponent<Draggable>();
  if (!marker) return;
  // Outside the build scene there is no chosen colour to give.
  Subscriber* colours = marker->ColourPicker();
  if (!colours) return;
  const engine::Color target = colours->currentColour;
  // Recolour() accepts null, so a part without a sprite of its own can still pass the colour to
  // its tagged child.
  Recolour(hit->GetComponent<engine::SpriteRenderer>(), target);
  if (GameObject* child = Draggable::ColoredChild(hit)) Recolour(child->GetComponent<engine::SpriteRenderer>(), target);
}

void DragController::Recolour(engine::SpriteRenderer* sprite, engine::Color target) {
  if (!sprite) return;
  // The tween runs for a second and the part may be erased meanwhile; the Ref lets later steps
  // skip a sprite that is gone.
  engine::Ref<engine::SpriteRenderer> ref = sprite;
  engine::TweenColor(sprite->color, target, kRecolourSeconds, [ref](engine::Color c) {
    if (ref) ref->color = c;
  })->SetTarget(sprite);
}

bool DragController::IsPointerOverUIObject() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  const int count = Input::TouchCount();
  // The loop counter is the static member, so after a hit it stays at the touch that was over the
  // UI, and otherwise it ends equal to count.
  for (index = 0; index < count; ++index) {
    if (events && events->IsPointerOverGameObject(Input::GetTouch(index).fingerId)) return true;
  }
  return false;
}

void DragController::InitDrag() {
  isDragged = true;
  // The finger takes the part at rest, so no motion goes on moving it under the finger.
  if (draggedObj) feedback::Settle(draggedObj.Get());
  const engine::Vector3 p = draggedObj ? draggedObj->Position() : engine::Vector3{};
  worldPosition.z = p.z;
  offset = {worldPosition.x - p.x, worldPosition.y - p.y, 0};
}

void DragController::Drag() {
  if (!draggedObj) {
    // The part went (erased or replaced) while carried: nothing left to carry.
    isDragged = false;
    return;
  }
  const float z = draggedObj->Position().z;
  // This overwrites the pointer position with the part's new place. ReadPointer() must refresh
  // worldPosition before each call, or the offset would be subtracted twice. Since offset.z is 0,
  // the part keeps its depth.
  worldPosition = {worldPosition.x - offset.x, worldPosition.y - offset.y, z - offset.z};
  draggedObj->SetPosition(worldPosition);
}

void DragController::Drop() {
  // Also run in every frame a touch lies over the interface, carrying or not: the last
  // part carried is tested again, which changes nothing for a part on its anchor.
  isDragged = false;
  if (!IsBlank(draggedObjTag) && draggedObj) Snapping(draggedObj.Get(), draggedObjTag, currentbaseTag);
}

void DragController::ChangeGardenObject(Draggable* selected) {
  if (!selected) return;
  // The old outline is cleared before the new one is given. In this order, selecting the same
  // decoration again still ends with matOutline on it.
  if (selectedGardenObject) {
    if (auto* sprite = selectedGardenObject->GetComponent<engine::SpriteRenderer>()) sprite->material = defaultOutline;
  }
  selectedGardenObject = selected->Owner();
  if (auto* sprite = selected->Owner()->GetComponent<engine::SpriteRenderer>()) sprite->material = matOutline;
}

void DragController::Customizables(bool activate) {
  if (!customizableUI) return;
  customizableUI->SetActive(activate);
  if (auto* group = customizableUI->GetComponent<engine::CanvasGroup>()) {
    group->interactable = activate;
    engine::TweenFade(group, activate ? 1.f : 0.f, kPanelFadeSeconds);
  }
}

// Snapping ------------------------------------------------------------------------

void DragController::Snapping(GameObject* objectToDrag, const std::string& tagAtPickUp, const std::string& baseTag) {
  if (!objectToDrag || IsBlank(baseTag)) return;
  GameObject* baseObj = engine::World::Current().FindWithTag(baseTag);
  if (!baseObj) return;
  // The style belongs to the house around the anchor, so it is looked up through the anchor's
  // parents; an anchor outside a house takes no parts.
  const HouseEnum* house = baseObj->GetComponentInParent<HouseEnum>();
  if (!house) return;
  const engine::Vector2 apart = objectToDrag->Position().XY() - baseObj->Position().XY();
  // Exactly kSnapRadius is already too far. A part 2 across and 2 up from the anchor is about 2.83
  // away and goes on; at 2.5 and 2 it is about 3.2 away and stays where it was dropped. Writing
  // the test as a negated "less than" also rejects a distance that is not a number.
  if (!(apart.Length() < kSnapRadius)) return;
  if (tagAtPickUp != roof && tagAtPickUp != wall) return;
  const auto style = HouseTypeName(house->type);
  if (!style) return;
  HousePart(objectToDrag->name, *style, objectToDrag, baseObj);
}

void DragController::HousePart(std::string_view fullHouse, std::string_view housePart, GameObject* objectToDrag,
                               GameObject* baseObj) {
  if (fullHouse.find(housePart) == std::string_view::npos) {
    engine::Log::Info(kWrongStyleLine);
    // A gentle "no" the child can see and hear: it wobbles and slides off the house.
    if (SoundManager::Instance) SoundManager::Instance->NoSound(1.f);
    if (objectToDrag && baseObj) {
      SettleScale(objectToDrag);
      feedback::TurnAway(objectToDrag, baseObj, kSnapRadius + 1.f);
    }
    return;
  }
  if (!objectToDrag || !baseObj) return;
  // Already on this anchor: nothing clicks, nothing moves.
  if (objectToDrag->Parent() == baseObj && objectToDrag->localPosition == engine::Vector3{}) return;
  objectToDrag->SetParent(baseObj, true);
  objectToDrag->localPosition = {0, 0, 0};
  if (SoundManager::Instance) SoundManager::Instance->SnapSound(1.f);
  SettleScale(objectToDrag);
  feedback::SnapBounce(objectToDrag);
}

// Garden tools ----------------------------------------------------------------------

void DragController::SettleScale(GameObject* part) {
  // A shake or pop-in still playing would hand us a swung scale, and when it ends
  // it would put back the scale it began with, undoing a step made meanwhile.
  if (shake_.tween) shake_.tween->Complete();
  // The shake tracked here may belong to a different part from the one passed in; it is finished
  // either way, because only the last one started is remembered.
  shake_.tween.reset();
  if (auto* marker = part->GetComponent<Draggable>()) marker->FinishPopIn();
}

// Settles first, so each new shake starts from a resting scale and two shakes started here never
// overlap. The tween is returned so that a caller can attach its own completion step.
std::shared_ptr<engine::Tween> DragController::FeedbackShake(GameObject* target) {
  SettleScale(target);
  shake_.tween = engine::ShakeScale(target, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true,
                              engine::ShakeRandomnessMode::Harmonic);
  return shake_.tween;
}

void DragController::Scale(bool value) {
  if (!selectedGardenObject) return;
  GameObject* part = selectedGardenObject.Get();
  // The scale must be read after this call, or the step would be added to a size in mid-swing.
  SettleScale(part);
  const engine::Vector3 s = part->localScale;
  if (value) {
    // The limit is tested before the step, not after it: a part at 1.25 still grows to 1.35, and
    // only then is refused. Both x and y must be inside the limit, and z is never stepped.
    if (!(s.x < kScaleMax && s.y < kScaleMax)) return;
    FeedbackShake(part);
    part->localScale = {s.x + kScaleStep, s.y + kScaleStep, s.z};
  } else {
    if (!(s.x > kScaleMin && s.y > kScaleMin)) return;
    FeedbackShake(part);
    part->localScale = {s.x - kScaleStep, s.y - kScaleStep, s.z};
  }
}

void DragController::Rotate(bool value) {
  if (!selectedGardenObject) return;
  GameObject* part = selectedGardenObject.Get();
  FeedbackShake(part);
  // The turn has no limit, and 24 steps make a full circle. The shake swings only the scale, so it
  // does not disturb the angle.
  part->localAngle += value ? kTurnDegrees : -kTurnDegrees;
}

void DragController::Layer(bool value) {
  if (!selectedGardenObject) return;
  auto* sprite = selectedGardenObject->GetComponent<engine::SpriteRenderer>();
  if (!sprite) return;
  const int order = sprite->sortingOrder;
  if (value) {
    // Order 9 may still step to 10, where this test stops it. The branch below works the same way:
    // -1 may go to -2 and no further.
    if (order > kLayerForwardLimit) return;
    FeedbackShake(selectedGardenObject.Get());
    sprite->sortingOrder = order + 1;
  } else {
    if (order < kLayerBackLimit) return;
    FeedbackShake(selectedGardenObject.Get());
    sprite->sortingOrder = order - 1;
  }
}

// Erase mode ------------------------------------------------------------------------

void DragController::UndoControls() {
  if (isDragged && ReleasedThisFrame()) return;
  if (IsPointerOverUIObject()) return;
  // As in TouchControls(), a true result guarantees the touch read on the next line.
  if (!ReadPointer()) return;
  const engine::Touch first = Input::GetTouch(0);
  if (first.phase != TouchPhase::Began) return;
  GameObject* hit = HitAtPointer(std::numeric_limits<float>::infinity());
  if (!hit || !hit->GetComponent<Draggable>()) return;
  // Only the first tap of a quick series erases, so a double tap does not also take the part lying
  // underneath.
  if (first.tapCount != 1) return;
  // The garden tools go with their decoration: left up, they would act on nothing.
  if (selectedGardenObject.Get() == hit) {
    Customizables(false);
    selectedGardenObject.Reset();
  }
  // The puff copies the sprites of the part, so it has to be made before the part is destroyed.
  feedback::PuffAway(hit);
  GameObject::Destroy(hit);
  if (SoundManager::Instance) SoundManager::Instance->EraseSound(1.0f);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::DragController)
