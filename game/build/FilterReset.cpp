/*
 * Lets a press of the enclosing button lift the style filter; the list is looked up at press time,
 * not at Start.
 */
#include "game/build/FilterReset.h"

#include "engine/ui/Button.h"
#include "game/build/SortingList.h"

namespace game {

void FilterReset::Start() {
  auto* button = Owner()->GetComponentInParent<engine::ui::Button>();
  if (!button) return;
  button->onClick.AddListener([] {
    if (SortingList::Instance) SortingList::Instance->RevertList();
  });
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::FilterReset)
