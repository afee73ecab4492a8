/*
 * Hides marked buttons by the start of their names and shows none while doing so, so after a
 * change of style RevertList must run before buttons of the new style come back.
 */
#include "game/build/SortingList.h"

namespace game {

using engine::GameObject;
using engine::World;

void SortingList::UpdateList(const std::string& identification, GameObject* goBase) {
  StartRoutine(UpdateListRoutine(identification, goBase));
}

// Both parameters are held by value, since a coroutine can outlive the caller's string.
engine::Routine SortingList::UpdateListRoutine(std::string identification, engine::Ref<GameObject> goBase) {
  if (goBase && goBase->name.find(identification) != std::string::npos) {
    // Only buttons on view are found: hidden panels are filtered when next shown.
    std::vector<engine::Ref<Linker>> hidden;
    for (Linker* linker : World::Current().FindObjectsOfType<Linker>())
      if (!linker->Owner()->name.starts_with(identification)) hidden.emplace_back(linker);
    myList = hidden;
    for (auto& linker : myList)
      if (linker) linker->Owner()->SetActive(false);
  }
  co_await engine::NextFrame{};
}

void SortingList::RevertList() {
  myList.clear();
  // This search also covers switched-off objects, which the filter's own search leaves out.
  for (Linker* linker : World::Current().FindObjectsOfTypeAll<Linker>()) myList.emplace_back(linker);
  for (auto& linker : myList)
    if (linker) linker->Owner()->SetActive(true);
  myList.clear();
}

}  // namespace game
#include "game/build/SortingList.h"

ZV_REGISTER_COMPONENT(game::SortingList)
