#include "game/persistence/BuildDraft.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "game/build/FirstPlay.h"
#include "game/build/PartCategories.h"
#include "game/manipulation/Draggable.h"
#include "game/manipulation/Feedback.h"
#include "game/persistence/GODetails.h"
#include "game/persistence/LoadBuilding.h"
#include "game/persistence/SaveBuilding.h"

namespace game {

ZV_REGISTER_COMPONENT(game::BuildDraft)

namespace {

using engine::GameObject;

bool Holds(const char* location, const std::string& name, const char* extension) {
  // The name comes from a file: it is only ever looked up inside its own folder.
  const auto file = engine::Resources::Resolve(location, name, extension);
  return file && engine::FileAccess::Exists(*file);
}

/// A wall or roof that stood on its anchor goes back onto it, so it moves with the house.
void BackOnItsAnchor(GameObject* part, const PartCategory& category) {
  if (!category.anchorTag) return;
  for (GameObject* anchor : engine::World::Current().FindGameObjectsWithTag(category.anchorTag)) {
    const engine::Vector3 a = anchor->Position(), p = part->Position();
    if (std::abs(a.x - p.x) < 1e-3f && std::abs(a.y - p.y) < 1e-3f) {
      part->SetParent(anchor, false);
      part->localPosition = {0, 0, 0};
      return;
    }
  }
}

}  // namespace

void BuildDraft::Reflect(engine::Reflector& r) { r.Field("building", building); }

std::string BuildDraft::DraftPath() { return SaveBuilding::SlotPath(kDraftName); }

bool BuildDraft::Keep() {
  if (!building) return true;
  // The house at rest: the base's motion ends first, so the parts on its anchors read their resting place.
  for (const char* tag : {SaveBuilding::_base, SaveBuilding::_roof, SaveBuilding::_wall})
    for (GameObject* part : engine::World::Current().FindGameObjectsWithTag(tag)) feedback::Settle(part);
  std::vector<GODetails> records;
  for (const PartCategory& folder : kPartCategories)
    for (GameObject* part : engine::World::Current().FindGameObjectsWithTag(folder.tag)) {
      if (!part->IsDescendantOf(building.Get())) continue;
      feedback::Settle(part);
      if (const auto* sprite = part->GetComponent<engine::SpriteRenderer>())
        records.emplace_back(part->name, part->Position(), sprite->color, sprite->sortingOrder, part->localScale);
    }
  const std::string path = DraftPath();
  if (records.empty()) {
    std::error_code error;
    if (std::filesystem::remove(path, error)) engine::Log::Info("The empty building leaves no draft.");
    return !error;
  }
  std::string failure;
  if (!engine::FileAccess::ReplaceCrashSafe(path, ToJson(JsonableListWrapper<GODetails>(std::move(records))), &failure)) {
    engine::Log::Info("The house could not be kept as a draft: " + failure);
    return false;
  }
  engine::Log::Info("The house is kept as a draft for the next visit.");
  return true;
}

uint64_t BuildDraft::Fingerprint() const {
  if (!building) return 0;
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  const auto mix = [&hash](const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  };
  for (const PartCategory& folder : kPartCategories)
    for (GameObject* part : engine::World::Current().FindGameObjectsWithTag(folder.tag)) {
      const auto* sprite = part->GetComponent<engine::SpriteRenderer>();
      if (!sprite || !part->IsDescendantOf(building.Get())) continue;
      const engine::Vector3 at = part->Position(), scale = part->localScale;
      const float numbers[] = {at.x, at.y, at.z, scale.x, scale.y, scale.z,
                               sprite->color.r, sprite->color.g, sprite->color.b, sprite->color.a};
      mix(part->name.data(), part->name.size() + 1);
      mix(numbers, sizeof numbers);
      mix(&sprite->sortingOrder, sizeof sprite->sortingOrder);
    }
  return hash;
}

int BuildDraft::Restore() {
  const std::string path = DraftPath();
  if (!building || !engine::FileAccess::Exists(path)) return 0;
  const auto text = engine::FileAccess::ReadAllText(path);
  auto draft = text ? FromJson(*text, path) : std::nullopt;
  if (!draft) return 0;  // FromJson has said why; the file stays for a look
  int restored = 0;
  for (const PartCategory& folder : kPartCategories)
    for (const GODetails& record : draft->list) {
      const std::string asset = std::string(folder.folder) + "/" + record._name;
      GameObject* part = nullptr;
      if (folder.isSprite) {
        if (!spritePart || !Holds(folder.folder, record._name, ".png")) continue;
        std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Load(asset);
        if (!sprite) continue;
        part = GameObject::Instantiate(*spritePart, record._position, 0);
        auto* renderer = part->GetComponent<engine::SpriteRenderer>();
        if (!renderer) renderer = part->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = sprite;
        LoadBuilding::GiveTouchOutline(part, *sprite);
      } else {
        const GameObject* original = engine::Resources::FindTemplate(asset);
        if (!original && Holds(folder.folder, record._name, ".template.json"))
          original = engine::Resources::LoadTemplate(asset);
        if (!original) continue;
        part = GameObject::Instantiate(*original, record._position, 0);
      }
      part->SetParent(building.Get(), true);
      LoadBuilding::ApplyRecord(part, record);
      part->tag = folder.tag;
      BackOnItsAnchor(part, folder);
      ++restored;
    }
  engine::Log::Info("The house left here last time is back (" + std::to_string(restored) + " parts).");
  return restored;
}

void BuildDraft::Start() {
  // The first play is led from an empty meadow.
  if (!TutorialDone()) return;
  Restore();
}

}  // namespace game
