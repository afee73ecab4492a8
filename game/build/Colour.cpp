/*
 * Handles a click on a palette swatch: Awake finds the shared Subscriber, Start hooks the button,
 * and GetColor copies the swatch image's colour into the Subscriber. The click does nothing if the
 * Subscriber or the swatch image is missing.
 */
#include "game/build/Colour.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/build/Subscriber.h"
#include "game/shell/SoundManager.h"

namespace game {

using engine::GameObject;

void Colour::Awake() { colorPicker = engine::World::Current().FindObjectOfType<Subscriber>(); }

void Colour::Start() {
  if (auto* button = Owner()->GetComponent<engine::ui::Button>()) {
    // The listener holds a Ref and checks it, so a click after this component is gone does
    // nothing.
    engine::Ref<Colour> self(this);
    button->onClick.AddListener([self] {
      if (self) self->GetColor();
    });
  }
}

void Colour::GetColor() {
  if (!colorPicker) return;
  // Looked up before the new marker is made, so the search cannot find the new one and destroy it.
  GameObject* marker = engine::World::Current().FindWithTag(picker);
  GameObject* swatch = Owner()->Child(0);
  auto* image = swatch ? swatch->GetComponent<engine::ui::Image>() : nullptr;
  if (!image) return;
  const engine::Color picked = image->color;
  if (colorPicker->colorImage) colorPicker->colorImage->color = picked;
  colorPicker->currentColour = picked;
  if (SoundManager::Instance) SoundManager::Instance->ColorSound(1.f);
  if (colorPicker->undoToggle) colorPicker->undoToggle->SetIsOn(false);
  if (marker) GameObject::Destroy(marker);
  if (colorPicker->colorData && colorPicker->colorData->currentPick)
    GameObject::Instantiate(*colorPicker->colorData->currentPick, Owner());
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::Colour)
