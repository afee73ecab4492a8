#include "game/persistence/LoadBuilding.h"

#include <algorithm>
#include <set>

#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/build/Draggable.h"
#include "game/build/PartCategories.h"
#include "game/build/Subscriber.h"
#include "game/persistence/PartRecords.h"
#include "game/persistence/SaveBuilding.h"
#include "game/persistence/SlotStore.h"
#include "game/shell/AdmobManager.h"

ZV_REGISTER_COMPONENT(game::LoadBuilding)

namespace game {
namespace {

using engine::GameObject;

void SetShown(const engine::Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

std::vector<ObjectDetails> LoadBuilding::DefaultFolders() {
  // Back to front, as a child would build it; draw order comes from the records anyway.
  std::vector<ObjectDetails> folders;
  for (const PartCategory& category : kPartCategories) folders.emplace_back(category.folder, category.isSprite);
  return folders;
}

void LoadBuilding::Reflect(engine::Reflector& r) {
  r.Field("canvasMain", canvasMain);
  r.Field("canvasShare", canvasShare);
  r.Field("loadingPanel", loadingPanel);
  r.Field("parent", parent);
  r.Field("defaultBG", defaultBG);
  r.Field("uiPanel", uiPanel);
  r.Field("damagedPanel", damagedPanel);
  r.Field("WaterMark", WaterMark);
}

void LoadBuilding::OnDisable() {
  // Deactivation stops the running routine; the loading cover must not stay up.
  busy_ = false;
  SetShown(loadingPanel, false);
}

void LoadBuilding::Load() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  GameObject* pressed = events ? events->CurrentSelectedGameObject() : nullptr;
  if (!pressed) {
    if (busy_) return;
    // The interstitial is asked for on every press, even one that opens nothing.
    if (AdmobManager::Instance) AdmobManager::Instance->InterstitialShow();
    engine::Log::Info("No slot button is selected; nothing is loaded.");
    return;
  }
  LoadSlot(pressed->name);
}

void LoadBuilding::LoadSlot(std::string_view slotName) {
  if (busy_) {
    engine::Log::Info("The building is still being set up; the press is ignored.");
    return;
  }
  const bool safeName = SlotStore::IsSafeName(slotName);
  const std::string path = safeName ? SlotStore::SlotPath(slotName) : std::string();
  SlotStore::Slot slot = SlotStore::Read(slotName);  // says why when it cannot
  if (slot.state == SlotStore::State::Damaged) {
    // A damaged slot says so at once, without an advert in front; its file stays
    // exactly as it is.
    SetShown(damagedPanel, true);
    return;
  }
  if (AdmobManager::Instance) AdmobManager::Instance->InterstitialShow();

  if (!safeName) {
    engine::Log::Info("A slot button's name cannot be a file name; nothing is loaded.");
    return;
  }
  if (!slot.hasFile) {
    SetShown(uiPanel, true);
    return;
  }
  std::vector<GODetails> records = std::move(slot.records);

  // A saved name is only ever an asset name: one that is not a plain name never
  // reaches a folder path.
  const size_t before = records.size();
  std::erase_if(records, [](const GODetails& d) { return !SlotStore::IsSafeName(d._name); });
  if (records.size() != before)
    engine::Log::Info(std::to_string(before - records.size()) + " saved part(s) of " + path +
                      " have a name that is not a plain name; they are left out.");
  _objectID = std::move(records);
  collaboratorsFound_ = false;

  StartRoutine(InstantiateObjects());
  // A house saved without a sky stands on the meadow, as it stood in the build scene.
  const std::set<std::string>& skies = engine::Resources::FilesIn("Background");
  const bool hasSky = std::any_of(_objectID.begin(), _objectID.end(), [&skies](const GODetails& d) {
    return skies.contains(d._name + ".template.json");
  });
  SetShown(defaultBG, !hasSky);
  SetShown(WaterMark, true);
}

void LoadBuilding::BackToMain() {
  if (busy_) {
    engine::Log::Info("The screen is still changing; the press is ignored.");
    return;
  }
  StartRoutine(BackToMainRoutine());
}

void LoadBuilding::OnCanvasFaded(bool main, bool share) {
  if (canvasMain) {
    canvasMain->interactable = main;
    canvasMain->blocksRaycasts = main;
  }
  if (canvasShare) {
    canvasShare->interactable = share;
    canvasShare->blocksRaycasts = share;
  }
}

engine::Routine LoadBuilding::InstantiateObjects() {
  busy_ = true;
  engine::Ref<LoadBuilding> self(this);
  if (canvasMain)
    engine::TweenFade(canvasMain.Get(), 0, kFadeSeconds)->OnComplete([self] {
      if (self) self->OnCanvasFaded(false, true);
    });
  if (canvasShare) engine::TweenFade(canvasShare.Get(), 1, kFadeSeconds);
  SetShown(loadingPanel, true);
  co_await engine::WaitMilliseconds{kFolderMilliseconds};

  // A copy: the list of folders is scene data and could change under a long run.
  const std::vector<ObjectDetails> folders = listOfThings;
  for (const ObjectDetails& entry : folders) {
    co_await engine::WaitMilliseconds{kFolderMilliseconds};
    LoadObjects(entry._location, entry._isSprite);
  }

  co_await engine::WaitMilliseconds{kSettleMilliseconds};
  SetShown(loadingPanel, false);
  busy_ = false;
}

engine::Routine LoadBuilding::BackToMainRoutine() {
  busy_ = true;
  engine::Ref<LoadBuilding> self(this);
  if (canvasShare)
    engine::TweenFade(canvasShare.Get(), 0, kFadeSeconds)->OnComplete([self] {
      if (self) self->OnCanvasFaded(true, false);
    });
  if (canvasMain) engine::TweenFade(canvasMain.Get(), 1, kFadeSeconds);
  SetShown(loadingPanel, true);
  SetShown(defaultBG, true);
  SetShown(WaterMark, false);
  co_await engine::WaitMilliseconds{kSettleMilliseconds};

  if (parent) {
    for (const auto& child : parent->Children())
      if (!child->IsDestroying()) GameObject::Destroy(child.get());
  }

  co_await engine::WaitMilliseconds{kSettleMilliseconds};
  SetShown(loadingPanel, false);
  busy_ = false;
}

void LoadBuilding::LoadObjects(const std::string& location, bool isSprite) {
  if (!parent) {
    engine::Log::Info("The viewing screen has no building area; nothing is spawned.");
    return;
  }
  // Every record is tried in every folder and most are not there: the folder is
  // read once, and a record is looked up among its files.
  const std::set<std::string>& files = engine::Resources::FilesIn(location);
  // The parts' collaborators are found once for the whole building, not once a folder.
  if (!collaboratorsFound_) {
    colourPicker_ = engine::World::Current().FindObjectOfType<Subscriber>();
    marker_ = engine::World::Current().FindWithTag(Draggable::pick);
    collaboratorsFound_ = true;
  }
  Draggable::Batch batch(colourPicker_.Get(), marker_.Get());
  for (const GODetails& record : _objectID) PartRecords::Rebuild(record, location, isSprite, files, GO, parent.Get());
}

}  // namespace game
