#include "game/scenes/DraftKeeper.h"

#include "game/persistence/BuildDraft.h"

namespace game {

ZV_REGISTER_COMPONENT(game::DraftKeeper)

void DraftKeeper::Reflect(engine::Reflector& r) { r.Field("draft", draft); }

void DraftKeeper::Awake() {
  Instance = this;
  engine::Ref<DraftKeeper> self(this);
  listener_ = engine::Engine::Current().AddLeavingListener([self](engine::Engine::Leaving) {
    if (self) self->KeepNow();
  });
}

void DraftKeeper::OnDestroy() {
  if (engine::Engine::Running()) engine::Engine::Current().RemoveLeavingListener(listener_);
  if (Instance == this) Instance.Reset();
}

void DraftKeeper::Update() {
  if (!draft) return;
  const double now = engine::Time::time;
  if (!looked_) {
    // The first look comes after the draft has brought the house back, before any
    // motion plays: this is the house as the file holds it.
    looked_ = true;
    kept_ = seen_ = draft->Fingerprint();
    nextLook_ = now + kLookSeconds;
    return;
  }
  if (now < nextLook_) return;
  nextLook_ = now + kLookSeconds;
  const uint64_t building = draft->Fingerprint();
  if (building != seen_) {
    seen_ = building;
    changedAt_ = now;
    return;
  }
  if (building != kept_ && building != failed_ && now - changedAt_ >= kSettleSeconds) KeepNow();
}

bool DraftKeeper::KeepNow() {
  if (!draft || !looked_) return true;
  if (draft->Fingerprint() == kept_) return true;
  if (!draft->Keep()) {
    failed_ = draft->Fingerprint();
    return false;
  }
  // Keeping ends the motions still playing: what was written is the building now.
  kept_ = seen_ = draft->Fingerprint();
  failed_ = 0;
  return true;
}

bool WriteDraftNow() { return DraftKeeper::Instance ? DraftKeeper::Instance->KeepNow() : true; }

}  // namespace game
