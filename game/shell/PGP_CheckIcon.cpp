/*
 * Remembers the colour its graphic was designed with, then switches between that and the inactive
 * colour whenever the icon is enabled or the gate refreshes its icons.
 */
#include "game/shell/PGP_CheckIcon.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/ParentalGatePro.h"

namespace game {

void PGP_CheckIcon::Reflect(engine::Reflector& r) {
  r.Field("orColor", orColor);
  r.Field("inactiveColor", inactiveColor);
  r.Field("checkType", checkType);
}

// Without a gate the icon hides itself. An Image wins over a Text when the object has both, and
// the colour found replaces any reflected orColor.
void PGP_CheckIcon::Awake() {
  if (!ParentalGatePro::Current()) {
    Owner()->SetActive(false);
    return;
  }
  if (auto* image = Owner()->GetComponent<engine::ui::Image>()) {
    checkType = "Image";
    orColor = image->color;
  } else if (auto* text = Owner()->GetComponent<engine::ui::Text>()) {
    checkType = "Text";
    orColor = text->color;
  }
}

void PGP_CheckIcon::UpdateState() {
  engine::ui::Graphic* target = nullptr;
  if (checkType == "Image")
    target = Owner()->GetComponent<engine::ui::Image>();
  else if (checkType == "Text")
    target = Owner()->GetComponent<engine::ui::Text>();
  // Reads the cached gate without starting a search; with none, the colour stays as it is.
  ParentalGatePro* gate = ParentalGatePro::instance.Get();
  if (!target || !gate) return;
  target->color = gate->parentalGateAgree ? inactiveColor : orColor;
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::PGP_CheckIcon)
