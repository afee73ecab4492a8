/*
 * Guards its own object: enabling it either lets the panel stay or swaps it for the gate, which
 * enables it again after a pass. Disabling it works out afresh whether the next showing must ask.
 */
#include "game/shell/PGP_check.h"

#include "engine/ui/Toggle.h"
#include "game/shell/ParentalGatePro.h"

namespace game {

using engine::Log;

void PGP_check::Awake() { ParentalGatePro::Current(); }

void PGP_check::OnEnable() {
  ParentalGatePro* gate = ParentalGatePro::Current();
  if (!gate) {
    Log::Info("<color=#AAAA00>Warning</color>:PGP main script no found in scene");
    SetEnabled(false);
    return;
  }
  if (!gate->parentalGateAgree && !ParentalGatePro::OffForGood()) {
    // The panel hides before the gate opens, and it passes itself along so the gate knows what to
    // show afterwards.
    Owner()->SetActive(false);
    gate->Open(this);
    return;
  }
  if (ParentalGatePro::OffForGood()) Log::Info("Check is disabled <color=#AAAA00>permanently</color> by User.");
  Log::Info("Parental Gate pass test OK - the use of this session is allowed.");
}

void PGP_check::OnDisable() {
  ParentalGatePro* gate = ParentalGatePro::instance.Get();
  if (!gate) return;
  // A pass lasts for one showing: once the panel closes, only the session toggle or a stored
  // permanent choice keeps the flag up.
  gate->parentalGateAgree = gate->disableInSession && gate->disableInSession->IsOn();
  if (engine::Prefs::HasKey(ParentalGatePro::kAgreeKey)) {
    if (ParentalGatePro::OffForGood()) {
      gate->parentalGateAgree = true;
      if (gate->disableForever) gate->disableForever->SetIsOn(true);
    }
  } else if (gate->disableForever) {
    gate->disableForever->SetIsOn(false);
  }
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::PGP_check)
