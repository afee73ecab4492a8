// A picture of the house a save slot holds, shown on the slot's face in the save
// panel and on the viewing screen. It is kept beside the slot's file ("Slot1.png"
// beside "Slot1.json"), written crash-safe like the slot itself, and drawn again
// from the slot whenever it is missing, damaged, of another size or made from an
// older save of that slot (it carries the fingerprint of the slot text it shows).
//
//   SlotPicture::Write("Slot1", records, slotText);     // after the slot is saved
//   std::shared_ptr<engine::Sprite> face = SlotPicture::ForSlot("Slot1");
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "game/persistence/GODetails.h"
#include "game/persistence/SlotStore.h"

namespace engine {
class Sprite;
}

namespace game {

class SlotPicture {
 public:
  /// The picture's size in pixels: the shape of a slot face's window, sharp on a tablet.
  static constexpr int kWidth = 384;
  static constexpr int kHeight = 272;
  /// A picture file larger than this is not ours (and is not read).
  static constexpr size_t kMaxBytes = 2u << 20;
  /// The PNG text entry that holds the fingerprint of the slot text.
  static constexpr const char* kTextKey = "Zorvanta slot";

  /// The picture's file: persistent data folder + "/" + slot name + ".png".
  static std::string PicturePath(std::string_view slotName);
  /// The fingerprint of a slot file's text (64-bit FNV-1a, in hex).
  static std::string Fingerprint(std::string_view slotText);

  /// Draws the building of `records` as the viewing screen would show it, framed on
  /// the house; with no background among them, on the meadow.
  static engine::Image Draw(const std::vector<GODetails>& records);
  /// Draws `records` and writes the picture beside the slot, crash-safe, marked with
  /// the fingerprint of `slotText`. False (with a log line) when it cannot be written.
  static bool Write(std::string_view slotName, const std::vector<GODetails>& records, std::string_view slotText);
  /// The slot's picture: the file beside the slot when it is ours, the expected size
  /// and made from the slot as it is now; otherwise drawn again from the slot and
  /// written. Null when the slot holds no building or cannot be read.
  static std::shared_ptr<engine::Sprite> ForSlot(std::string_view slotName);
  /// The same for a slot already read (its text and records), so a face reads its file once.
  static std::shared_ptr<engine::Sprite> ForSlot(std::string_view slotName, const SlotStore::Slot& slot);

 private:
  static bool WriteImage(std::string_view slotName, const engine::Image& picture, std::string_view slotText);
};

}  // namespace game
