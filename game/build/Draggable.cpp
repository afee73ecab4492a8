/*
 * Gives a part its controller on waking and its marker on being enabled, either from a scene
 * search or from the innermost live Batch, which searches at most once for each. Enabling also
 * starts the pop-in, and destroying the part destroys the marker it remembered.
 */
#include "game/build/Draggable.h"

#include "engine/tween/Tween.h"
#include "game/build/Subscriber.h"

namespace game {

Subscriber* Draggable::ColourPicker() const { return colourPicker_.Get(); }
void Draggable::SetColourPicker(Subscriber* subscriber) { colourPicker_ = subscriber; }

engine::GameObject* Draggable::ColoredChild(engine::GameObject* part) {
  if (!part || part->ChildCount() == 0) return nullptr;
  engine::GameObject* child = part->Child(0);
  return child->tag == kColoredTag ? child : nullptr;
}

namespace {
Draggable::Batch* currentBatch = nullptr;
}

Draggable::Batch::Batch() : outer_(currentBatch) { currentBatch = this; }
Draggable::Batch::Batch(Subscriber* subscriber, engine::GameObject* picker) : Batch() {
  subscriber_ = subscriber;
  picker_ = picker;
  // Marks both as known even when a given pointer is null, so no part made in this batch searches
  // the scene.
  subscriberKnown_ = pickerKnown_ = true;
}
// Batches nest through outer_, so they must end in reverse order of creation, as scoped locals do.
Draggable::Batch::~Batch() { currentBatch = outer_; }

void Draggable::Awake() {
  if (Batch* b = currentBatch) {
    if (!b->subscriberKnown_) {
      b->subscriber_ = engine::World::Current().FindObjectOfType<Subscriber>();
      b->subscriberKnown_ = true;
    }
    colourPicker_ = b->subscriber_;
    return;
  }
  colourPicker_ = engine::World::Current().FindObjectOfType<Subscriber>();
}

void Draggable::OnEnable() {
  if (Batch* b = currentBatch) {
    // Tests the flag rather than the reference, so a search that found no marker is not repeated
    // for the next part.
    if (!b->pickerKnown_) {
      b->picker_ = engine::World::Current().FindWithTag(pick);
      b->pickerKnown_ = true;
    }
    picker = b->picker_;
  } else {
    picker = engine::World::Current().FindWithTag(pick);
  }
  // A part that pops in again while its last pop-in still plays would keep the swung size.
  FinishPopIn();
  popIn_.tween = engine::PunchScale(Owner(), kPopPunch, kPopSeconds, kPopVibrato, kPopElasticity);
}

void Draggable::FinishPopIn() {
  if (popIn_.tween) popIn_.tween->Complete();
  popIn_.tween.reset();
}

void Draggable::OnDestroy() {
  // Erasing a part also takes away the marker of the picture it came from.
  if (picker) engine::GameObject::Destroy(picker.Get());
}

void Draggable::Reflect(engine::Reflector& r) { r.Field("picker", picker); }

}  // namespace game

ZV_REGISTER_COMPONENT(game::Draggable)
