// A save slot's file, read once: whether the slot is free, holds a house or holds a
// file that is not one (damaged), with the file's text and the house's records. The
// slot faces, the slot picture, the save's overwrite question and the viewing
// screen's load all read a slot through it.
//
//   const SlotStore::Slot slot = SlotStore::Read("Slot1");
//   if (slot.state == SlotStore::State::Full) Show(slot.records);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/GODetails.h"

namespace game {

class SlotStore {
 public:
  /// What a slot shows on the slot screens.
  enum class State {
    Free,     ///< no file, or a building without parts
    Full,     ///< a building to look at
    Damaged,  ///< a file that cannot be read as a house of ours; it is left as it is
  };
  struct Slot {
    State state = State::Free;
    /// A file stands in the slot's place (whatever it holds).
    bool hasFile = false;
    /// The file's text as read (empty when it was not read).
    std::string text;
    /// The house's parts (only when Full).
    std::vector<GODetails> records;
  };

  /// The slot's file: persistent data folder + "/" + slot name + ".json".
  static std::string SlotPath(std::string_view slotName);
  /// A slot name is used as a file name: no separators, "..", control characters or
  /// empty names. A part's saved name is held to the same rule before it names an asset.
  static bool IsSafeName(std::string_view name);

  /// Reads the slot's file once: at most kMaxBuildingBytes (a larger file is not read
  /// at all), parsed and checked for a house the game could have made. Whatever makes
  /// it Damaged is said in one log line.
  static Slot Read(std::string_view slotName);
  /// Saving into the slot would replace something: a house, or a file that is not
  /// one (better a question too many than a lost house). A free file holds nothing.
  static bool AsksBeforeReplacing(const Slot& slot) { return slot.state != State::Free; }
};

}  // namespace game
