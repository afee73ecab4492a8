/*
 * Narrows a slot name down to a Slot in stages (name, existence, capped read, parse,
 * plausibility), and each early return hands back what is known so far.
 */
#include "game/persistence/SlotStore.h"

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"

namespace game {

std::string SlotStore::SlotPath(std::string_view slotName) {
  return engine::AppFolders::PersistentData() + "/" + std::string(slotName) + ".json";
}

bool SlotStore::IsSafeName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (const char ch : name) {
    // Where plain char is signed, a UTF-8 byte such as 0xC3 would be negative, count as below 0x20
    // and be refused.
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '/' || ch == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

SlotStore::Slot SlotStore::Read(std::string_view slotName) {
  Slot slot;
  if (!IsSafeName(slotName)) return slot;
  const std::string path = SlotPath(slotName);
  if (!engine::FileAccess::Exists(path)) return slot;
  slot.hasFile = true;
  // Set before reading, so the failure returns below need not set it.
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
  // Chosen before the move below takes the list; a file with no parts gives Free with hasFile
  // true.
  slot.state = building->list.empty() ? State::Free : State::Full;
  slot.records = std::move(building->list);
  return slot;
}

}  // namespace game
