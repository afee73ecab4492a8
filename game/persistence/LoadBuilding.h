// The viewing screen: a slot button reads that slot's saved building and builds
// it again, folder by folder, under a loading cover while the slot list fades
// out and the viewing canvas fades in; the back button fades back and clears it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "game/persistence/GODetails.h"
#include "game/persistence/ObjectDetails.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class Subscriber;

class LoadBuilding final : public engine::Component {
  ZV_COMPONENT(LoadBuilding)
 public:
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr int64_t kFolderMilliseconds = 500;
  static constexpr int64_t kSettleMilliseconds = 1000;

  /// The folders to spawn from, in spawn order.
  std::vector<ObjectDetails> listOfThings;
  /// The slot list.
  engine::Ref<engine::CanvasGroup> canvasMain;
  /// The viewing canvas (share and back buttons).
  engine::Ref<engine::CanvasGroup> canvasShare;
  engine::Ref<engine::GameObject> loadingPanel;
  /// The generic sprite part, copied for every record spawned from a sprite folder.
  const engine::GameObject* GO = nullptr;
  /// Receives every spawned part.
  engine::Ref<engine::GameObject> parent;
  /// Shown while no building is on view.
  engine::Ref<engine::GameObject> defaultBG;
  /// Shown when the chosen slot has no file.
  engine::Ref<engine::GameObject> uiPanel;
  /// Shown when the chosen slot's file cannot be read as a building.
  engine::Ref<engine::GameObject> damagedPanel;
  /// Shown over a building on view, so it is in its photo too.
  engine::Ref<engine::GameObject> WaterMark;

  /// The build scene's folders with the kinds its parts are spawned as.
  static std::vector<ObjectDetails> DefaultFolders();

  /// For the slot buttons: opens the slot named after the selected UI element.
  void Load();
  /// Opens one slot by name (what Load does once it knows the name).
  void LoadSlot(std::string_view slotName);
  /// For the back button: fades back to the slot list and clears the building.
  void BackToMain();
  /// The spawn run started by a successful load.
  engine::Routine InstantiateObjects();
  /// The run of BackToMain.
  engine::Routine BackToMainRoutine();
  /// Spawns from one folder every record whose asset of that kind it holds.
  void LoadObjects(const std::string& location, bool isSprite);
  /// Input flags of the slot list (`main`) and of the viewing canvas (`share`).
  void OnCanvasFaded(bool main, bool share);

  const std::vector<GODetails>& Records() const { return _objectID; }
  /// A spawn or back run is in progress; presses are ignored meanwhile.
  bool IsBusy() const { return busy_; }

  void Reflect(engine::Reflector& r) override;
  void OnDisable() override;

 private:
  std::vector<GODetails> _objectID;
  bool busy_ = false;
  // What the parts of the building being made take with them as they wake.
  bool collaboratorsFound_ = false;
  engine::Ref<Subscriber> colourPicker_;
  engine::Ref<engine::GameObject> marker_;
};

}  // namespace game
