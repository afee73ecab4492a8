#include "game/persistence/BuildDraft.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/render/SpriteRenderer.h"
#include "game/build/Draggable.h"
#include "game/build/FirstPlay.h"
#include "game/build/PartCategories.h"
#include "game/persistence/GODetails.h"
#include "game/persistence/PartRecords.h"
#include "game/persistence/SlotStore.h"

namespace game {

ZV_REGISTER_COMPONENT(game::BuildDraft)

namespace {

using engine::GameObject;

/// A wall or roof that stood on its anchor goes back onto it, so it moves with the house.
/// The anchors are found once for the whole house, not once a part.
void BackOnAnchors(const std::vector<std::pair<GameObject*, const PartCategory*>>& parts) {
  std::map<std::string_view, std::vector<GameObject*>> anchors;
  for (const auto& [part, category] : parts) {
    if (!category->anchorTag) continue;
    auto found = anchors.find(category->anchorTag);
    if (found == anchors.end())
      found = anchors.emplace(category->anchorTag, engine::World::Current().FindGameObjectsWithTag(category->anchorTag))
                  .first;
    for (GameObject* anchor : found->second) {
      const engine::Vector3 a = anchor->Position(), p = part->Position();
      if (std::abs(a.x - p.x) < 1e-3f && std::abs(a.y - p.y) < 1e-3f) {
        part->SetParent(anchor, false);
        part->localPosition = {0, 0, 0};
        break;
      }
    }
  }
}

/// Moves a draft that did not come back whole out of the draft's place, keeping it.
void SetAside(const std::string& why) {
  const std::string from = BuildDraft::DraftPath(), to = BuildDraft::DamagedDraftPath();
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (error)
    engine::Log::Info("The draft " + why + ", and it cannot be moved aside (" + error.message() +
                      "); the next draft written takes its place.");
  else
    engine::Log::Info("The draft " + why + "; it is kept as " + to + ".");
}

}  // namespace

void BuildDraft::Reflect(engine::Reflector& r) { r.Field("building", building); }

std::string BuildDraft::DraftPath() { return SlotStore::SlotPath(kDraftName); }

std::string BuildDraft::DamagedDraftPath() { return DraftPath() + ".bad"; }

bool BuildDraft::Keep() {
  if (!building) return true;
  std::vector<GODetails> records = PartRecords::Collect(*building);
  const std::string path = DraftPath();
  if (records.empty()) {
    std::error_code error;
    if (std::filesystem::remove(path, error)) engine::Log::Info("The empty building leaves no draft.");
    return !error;
  }
  const size_t parts = records.size();
  const std::string document = ToJson(JsonableListWrapper<GODetails>(std::move(records)));
  // A draft the game could not read back would keep the house in name only.
  if (document.size() > kMaxBuildingBytes) {
    engine::Log::Info("The house could not be kept as a draft: it is too large to be read back (" +
                      std::to_string(parts) + " parts).");
    return false;
  }
  std::string failure;
  if (!engine::FileAccess::ReplaceCrashSafe(path, document, &failure)) {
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
  // What the draft would keep, read as it would be kept (motions left playing).
  const auto found = PartRecords::Find(*building);
  for (size_t c = 0; c < found.size(); ++c)
    for (const GameObject* part : found[c]) {
      const auto record = PartRecords::Read(*part);
      if (!record) continue;
      const float numbers[] = {record->_position.x, record->_position.y, record->_position.z,
                               record->_scale.x,    record->_scale.y,    record->_scale.z,
                               record->_color.r,    record->_color.g,    record->_color.b,
                               record->_color.a};
      mix(&c, sizeof c);
      mix(record->_name.data(), record->_name.size() + 1);
      mix(numbers, sizeof numbers);
      mix(&record->_layer, sizeof record->_layer);
    }
  return hash;
}

int BuildDraft::Restore() {
  const std::string path = DraftPath();
  if (!building || !engine::FileAccess::Exists(path)) return 0;
  std::string why;
  const auto text = engine::FileAccess::ReadAllText(path, kMaxBuildingBytes, &why);
  if (!text) {
    SetAside(why.substr(std::min(why.size(), path.size() + 1)));
    return 0;
  }
  auto draft = FromJson(*text, path);  // says why when it cannot
  if (!draft) {
    SetAside("is not a saved building");
    return 0;
  }
  if (const std::string absurd = WhyNotAHouse(draft->list); !absurd.empty()) {
    SetAside("is not a house the game made: " + absurd);
    return 0;
  }
  std::vector<bool> back(draft->list.size(), false);
  std::vector<std::pair<GameObject*, const PartCategory*>> made;
  // The parts' collaborators are found once for the whole house, not once a part.
  Draggable::Batch batch;
  for (const PartCategory& folder : kPartCategories) {
    // Each record is looked for in the folder's listing, read once per folder.
    const std::set<std::string>& files = engine::Resources::FilesIn(folder.folder);
    for (size_t i = 0; i < draft->list.size(); ++i) {
      GameObject* part =
          PartRecords::Rebuild(draft->list[i], folder.folder, folder.isSprite, files, spritePart, building.Get());
      if (!part) continue;
      part->tag = folder.tag;
      made.emplace_back(part, &folder);
      back[i] = true;
    }
  }
  BackOnAnchors(made);
  const auto restored = static_cast<int>(std::count(back.begin(), back.end(), true));
  if (static_cast<size_t>(restored) != draft->list.size()) {
    SetAside("holds " + std::to_string(draft->list.size() - static_cast<size_t>(restored)) +
             " part(s) the game does not know");
    // What came back is the draft from now on; the whole one is kept aside.
    if (restored > 0) Keep();
  }
  engine::Log::Info("The house left here last time is back (" + std::to_string(restored) + " parts).");
  return restored;
}

void BuildDraft::Start() {
  // The first play is led from an empty meadow; a house left here before (the
  // preferences lost their "tutorial" key, say) is kept aside, never written over.
  if (!TutorialDone()) {
    if (std::filesystem::exists(DraftPath())) SetAside("was left before the first play began");
    return;
  }
  Restore();
}

}  // namespace game
