#include "game/build/Instantiator.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/build/Draggable.h"
#include "game/build/PartFactory.h"
#include "game/build/Subscriber.h"

namespace game {

using engine::GameObject;

bool Instantiator::IsWhite(engine::Color c) {
  // The sum is the squared distance from opaque white, so a limit of about 1e-10 allows a distance
  // of about 0.00001. One channel at 254/255 already gives about 0.000015 and fails, and so does
  // fully transparent white, whose alpha alone adds 1.
  const float d = (c.r - 1) * (c.r - 1) + (c.g - 1) * (c.g - 1) + (c.b - 1) * (c.b - 1) + (c.a - 1) * (c.a - 1);
  return d < 9.99999944e-11f;
}

void Instantiator::CreateSelection(const CategoryObjectData& categoryData, const GameObject* categoryButton,
                                   GameObject* parent, bool isSingle) {
  if (!categoryButton || !parent) {
    engine::Log::Error("A selection panel has no button template; it stays empty.");
    return;
  }
  for (const CategoryType& entry : categoryData.categoryType) {
    GameObject* copy = GameObject::Instantiate(*categoryButton, parent);
    // With isSingle the copy itself carries the picture; otherwise its first child does, and a
    // copy without children is skipped.
    GameObject* holder = isSingle ? copy : copy->Child(0);
    if (!holder) continue;
    holder->name = PartName(entry);
    if (auto* image = holder->GetComponent<engine::ui::Image>()) {
      image->sprite = entry.PanelPicture();
      image->preserveAspect = true;
    }
    copy->name = holder->name;
  }
}

void Instantiator::CreateColorSelection(const ColorObjectData& categoryData, GameObject* parent,
                                        const GameObject* markerTemplate) {
  if (!categoryData.colorButton || !parent) {
    engine::Log::Error("The colour panel has no swatch template; it stays empty.");
    return;
  }
  int number = 0;
  for (const Colors& entry : categoryData.objectColour) {
    GameObject* copy = GameObject::Instantiate(*categoryData.colorButton, parent);
    // Numbered in panel order, so a script or a tester can name one.
    copy->name = "Swatch " + std::to_string(++number);
    GameObject* swatch = copy->Child(0);
    auto* image = swatch ? swatch->GetComponent<engine::ui::Image>() : nullptr;
    // The number has already moved on, so a copy without a picture still uses one up.
    if (!image) continue;
    image->color = entry.colour;
    if (IsWhite(image->color) && markerTemplate) GameObject::Instantiate(*markerTemplate, swatch);
  }
}

GameObject* Instantiator::MarkerOutside(const GameObject* area) {
  // The same search as the scene's own for the tag, in the same order, passing
  // over the building area: it holds parts only, and there are thousands of them.
  std::vector<GameObject*> stack;
  const auto& roots = engine::World::Current().Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o == area || o->IsDestroying() || !o->ActiveSelf()) continue;
    if (o->tag == Draggable::pick) return o;
    for (size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->Child(i));
  }
  return nullptr;
}

GameObject* Instantiator::CreateObjectFromSelection(Subscriber* subscriber, const CategoryObjectData& category,
                                                    const std::string& location, GameObject* parent,
                                                    GameObject* newName, const std::string& tag, int layer,
                                                    bool isTemplate, bool isProp, float zPos) {
  // The marker comes first: a movable part remembers the marker on view when it wakes.
  if (!isProp && category.currentPick && newName) {
    GameObject* pick = GameObject::Instantiate(*category.currentPick, newName->Parent());
    subscriber->SetCurrentPick(pick);
    pick->name = newName->name + "_picker";
  }
  const engine::Vector3 spawnAt{category.position.x, category.position.y, zPos};
  // The part is handed its controller and marker rather than searching the whole
  // building for them when it wakes: spawning stays as quick with many parts as with few.
  Draggable::Batch known(subscriber, MarkerOutside(parent));
  GameObject* part = nullptr;
  if (isTemplate) {
    const GameObject* original = engine::Resources::LoadTemplate(location + "/" + newName->name);
    if (!original) return nullptr;
    part = PartFactory::FromTemplate(*original, spawnAt);
  } else {
    if (!category.spriteObject) {
      engine::Log::Error("The catalogue of \"" + location + "\" has no generic part; nothing is spawned.");
      return nullptr;
    }
    part = PartFactory::FromPicture(*category.spriteObject, engine::Sprite::Load(location + "/" + newName->name),
                                    spawnAt);
    if (auto* renderer = part->GetComponent<engine::SpriteRenderer>()) renderer->sortingOrder = layer;
  }
  part->SetParent(parent, true);
  part->name = newName->name;
  part->tag = tag;
  if (isProp) LandInFreeSpace(part, parent);
  return part;
}

void Instantiator::LandInFreeSpace(GameObject* part, GameObject* area) {
  // Pieces of one kind share a spawn point: the second door would hide the first.
  const engine::Vector2 move = ground_.FreeOffset(*area, *part, arrivalArea, keepClear);
  if (move.x != 0 || move.y != 0) {
    const engine::Vector3 at = part->Position();
    part->SetPosition({at.x + move.x, at.y + move.y, at.z});
  }
  ground_.Landed(*part);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::Instantiator)
