// Keeps the house on the build screen whichever way the game is left: the draft is
// written when the program is about to quit or go out of sight, and a few seconds
// after the building last changed, so a game that is killed, or a flat battery,
// loses at most those seconds. It writes only what changed since the house came
// back or was last kept: a draft that could not be read is never replaced by the
// empty meadow it left.
//
//   controllers->AddComponent<DraftKeeper>()->draft = draft;   // in the build scene
//   game::WriteDraftNow();                                      // a page being hidden
#pragma once

#include <cstdint>

#include "engine/core/Core.h"

namespace game {

class BuildDraft;

class DraftKeeper final : public engine::Component {
  ZV_COMPONENT(DraftKeeper)
 public:
  /// The building is kept once it has stood unchanged this long.
  static constexpr double kSettleSeconds = 2.0;
  /// How often the building is looked at for a change.
  static constexpr double kLookSeconds = 0.25;

  /// The keeper of the build scene that is open, if any.
  static inline engine::Ref<DraftKeeper> Instance;

  /// The draft that writes the building.
  engine::Ref<BuildDraft> draft;

  /// Writes the draft now if the building changed since it came back or was last
  /// kept; false only when that write failed.
  bool KeepNow();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

 private:
  int listener_ = 0;
  bool looked_ = false;  // the house as it came back has been seen
  uint64_t kept_ = 0;    // the building as the draft holds it
  uint64_t seen_ = 0;    // the building when last looked at
  uint64_t failed_ = 0;  // the building a write failed for: not tried again until it changes
  double changedAt_ = 0;
  double nextLook_ = 0;
};

/// Writes the open build screen's draft now, if it changed (the browser calls it
/// when its page is hidden). True when there was nothing to write or it was written.
bool WriteDraftNow();

}  // namespace game
