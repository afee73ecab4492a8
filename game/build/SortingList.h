// Offers the child only the walls, roofs and foundations that fit the house: it
// hides the marked picture buttons on view whose names do not begin with the
// style of the base in the building, and shows them all again on request.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/build/Linker.h"

namespace game {

class SortingList final : public engine::Component {
  ZV_COMPONENT(SortingList)
 public:
  static inline engine::Ref<SortingList> Instance;

  /// The marked buttons that the last filtering hid.
  std::vector<engine::Ref<Linker>> myList;

  void Awake() override { Instance = this; }

  /// Hides the marked buttons on view that do not begin with `identification`,
  /// when `goBase` is a base of that style. Runs at once up to its single wait.
  void UpdateList(const std::string& identification, engine::GameObject* goBase);
  /// Shows every marked button of the scene again.
  void RevertList();

 private:
  engine::Routine UpdateListRoutine(std::string identification, engine::Ref<engine::GameObject> goBase);
};

}  // namespace game
