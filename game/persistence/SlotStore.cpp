#include "game/persistence/SlotStore.h"

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "game/persistence/SaveBuilding.h"

namespace game {

SlotStore::Slot SlotStore::Read(std::string_view slotName) {
  Slot slot;
  if (!SaveBuilding::IsSafeSlotName(slotName)) return slot;
  const std::string path = SaveBuilding::SlotPath(slotName);
  if (!engine::FileAccess::Exists(path)) return slot;
  slot.hasFile = true;
  slot.state = State::Damaged;
  std::string why;
  auto text = engine::FileAccess::ReadAllText(path, kMaxBuildingBytes, &why);
  if (!text) {
    engine::Log::Info("The slot file " + why + "; the slot shows as damaged.");
    return slot;
  }
  slot.text = std::move(*text);
  auto building = FromJson(slot.text, path);
  if (!building) return slot;  // FromJson has said why
  if (const std::string absurd = WhyNotAHouse(building->list); !absurd.empty()) {
    engine::Log::Info(path + " is not a house the game made: " + absurd + " The slot shows as damaged.");
    return slot;
  }
  slot.state = building->list.empty() ? State::Free : State::Full;
  slot.records = std::move(building->list);
  return slot;
}

}  // namespace game
