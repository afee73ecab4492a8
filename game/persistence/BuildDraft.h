// Keeps the house the child left on the build screen: leaving it (back to the menu)
// writes the building as a draft in the saved-building format, crash-safe, and the
// next visit to the build screen builds it again, ready to go on with. Leaving an
// empty building removes the draft. The first play starts from an empty meadow.
// A draft the game cannot bring back whole (damaged, too large, parts it does not
// know) is moved aside as "Draft.json.bad" before anything else, so no later Keep
// can replace or remove it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Core.h"

namespace game {

class BuildDraft final : public engine::Component {
  ZV_COMPONENT(BuildDraft)
 public:
  /// The draft's file name in the persistent data folder (not one of the slots).
  static constexpr const char* kDraftName = "Draft";

  /// The building container (tagged "GameScene").
  engine::Ref<engine::GameObject> building;
  /// The generic sprite part that sprite folders' parts are made on.
  const engine::GameObject* spritePart = nullptr;

  static std::string DraftPath();
  /// Writes the draft of the building at rest, or removes it when the building is
  /// empty; false when the file could not be written or removed.
  bool Keep();
  /// A number that changes whenever what the draft keeps changes: a part made,
  /// erased, moved, resized, recoloured or layered anew.
  uint64_t Fingerprint() const;
  /// Builds the draft's parts into the building; returns how many came back. A draft
  /// that does not come back whole is moved aside first (see above).
  int Restore();
  /// Where a draft that did not come back whole is kept.
  static std::string DamagedDraftPath();

  void Start() override;
  void Reflect(engine::Reflector& r) override;
};

}  // namespace game
