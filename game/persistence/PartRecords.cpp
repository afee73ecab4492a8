#include "game/persistence/PartRecords.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/build/Draggable.h"
#include "game/build/PartFactory.h"
#include "game/manipulation/Feedback.h"
#include "game/persistence/SlotStore.h"

namespace game {

using engine::GameObject;

std::array<std::vector<GameObject*>, PartRecords::kSavedOrder.size()> PartRecords::Find(const GameObject& building) {
  std::array<std::vector<GameObject*>, kSavedOrder.size()> found;
  // The scene's own search would pass over a building that is out of the scene.
  if (building.IsDestroying() || !building.ActiveInHierarchy()) return found;
  std::vector<GameObject*> stack;
  for (auto it = building.Children().rbegin(); it != building.Children().rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->IsDestroying() || !o->ActiveSelf()) continue;
    for (size_t c = 0; c < kSavedOrder.size(); ++c)
      if (o->tag == kSavedOrder[c]->tag) {
        found[c].push_back(o);
        break;
      }
    for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) stack.push_back(it->get());
  }
  return found;
}

std::optional<GODetails> PartRecords::Read(const GameObject& part) {
  const auto* sprite = part.GetComponent<engine::SpriteRenderer>();
  if (!sprite) return std::nullopt;
  return GODetails(part.name, part.Position(), sprite->color, sprite->sortingOrder, part.localScale);
}

std::vector<GODetails> PartRecords::Collect(const GameObject& building,
                                            std::vector<const PartCategory*>* missingSingles) {
  const auto found = Find(building);
  // Read at rest, never mid-bounce: the base settles first, so the parts on its anchors read their resting place.
  for (const auto& parts : found)
    for (GameObject* part : parts) feedback::Settle(part);
  std::vector<GODetails> records;
  for (size_t c = 0; c < kSavedOrder.size(); ++c) {
    const size_t before = records.size();
    for (GameObject* part : found[c])
      if (auto record = Read(*part)) records.push_back(std::move(*record));
    if (missingSingles && kSavedOrder[c]->single && records.size() == before) missingSingles->push_back(kSavedOrder[c]);
  }
  return records;
}

GameObject* PartRecords::Rebuild(const GODetails& record, std::string_view folder, bool isSprite,
                                 const std::set<std::string>& files, const GameObject* spritePart,
                                 GameObject* building) {
  if (!building) return nullptr;
  // A house is brought back folder by folder, and most records are of another
  // folder: they are told apart by a look-up, in names kept from one record to the next.
  static std::string asset, file;
  asset.assign(folder).append("/").append(record._name);
  file.assign(record._name).append(isSprite ? ".png" : ".template.json");
  const GameObject* original = isSprite ? nullptr : engine::Resources::FindTemplate(asset);
  if (!original && !files.contains(file)) return nullptr;
  // A saved name is only ever an asset name: one that is not a plain name never reaches a folder path.
  if (!SlotStore::IsSafeName(record._name)) return nullptr;
  GameObject* part = nullptr;
  if (isSprite) {
    if (!spritePart) {
      engine::Log::Info("There is no generic sprite part; \"" + asset + "\" is not made again.");
      return nullptr;
    }
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Load(asset);
    if (!sprite) return nullptr;
    part = PartFactory::FromPicture(*spritePart, std::move(sprite), record._position);
  } else {
    if (!original) original = engine::Resources::LoadTemplate(asset);
    if (!original) return nullptr;
    // A part without a picture of its own is never saved, so no record can be of it.
    if (!original->GetComponent<engine::SpriteRenderer>()) {
      engine::Log::Info("The template of \"" + record._name + "\" has no sprite renderer; it is not made again.");
      return nullptr;
    }
    part = PartFactory::FromTemplate(*original, record._position);
  }
  part->SetParent(building, true);
  Apply(part, record);
  return part;
}

void PartRecords::Apply(GameObject* part, const GODetails& record) {
  part->name = record._name;
  // A movable part pops in when it wakes, and the pop ends where it began: it
  // would undo the saved size.
  engine::KillTweensOf(part);
  part->localScale = record._scale;
  if (auto* own = part->GetComponent<engine::SpriteRenderer>()) {
    own->color = record._color;
    own->sortingOrder = record._layer;
  }
  // The record keeps the part's own tint only; the child that took the paint
  // with it takes it again, as the paint stroke gave it.
  if (GameObject* child = Draggable::ColoredChild(part))
    if (auto* tinted = child->GetComponent<engine::SpriteRenderer>()) tinted->color = record._color;
}

}  // namespace game
