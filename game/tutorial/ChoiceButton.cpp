#include "game/tutorial/ChoiceButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace game {

void ChoiceButton::Awake() {
  // A copy's references may still name the template's parts; take our own.
  button = Owner()->GetComponent<engine::ui::Button>();
  if (!title || !title->Owner() || !title->Owner()->IsDescendantOf(Owner()))
    title = Owner()->GetComponentInChildren<engine::ui::Text>(true);
  if (!button) return;
  engine::Ref<ChoiceButton> self(this);
  button->onClick.AddListener([self] {
    if (self) self->clickEvent.Invoke(self->Index());
  });
}

// Buttons being destroyed stay in the list until the frame ends; they do not count.
int ChoiceButton::Index() const {
  const engine::GameObject* parent = Owner()->Parent();
  if (!parent) return 0;
  int index = 0;
  for (const auto& child : parent->Children()) {
    if (child.get() == Owner()) return index;
    if (!child->IsDestroying()) ++index;
  }
  return index;
}

void ChoiceButton::Reflect(engine::Reflector& r) {
  r.Field("title", title);
  r.Field("button", button);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::ChoiceButton)
