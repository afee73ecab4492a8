/*
 * Runs the build screen's side panel. While enabled, the component listens to the scene's event
 * hub: a category event swaps the visible panel of picture buttons through ChangeSelection, and
 * the build and colour events go through ShowBuildPanel, which reads the hub's toggles to decide
 * between opening and closing. Opening is asynchronous, because Sequencer slides the panel to its
 * closed place first and changes its contents only when that slide completes. Panels are filled on
 * first showing and then kept. The undo flag set here is handed to the touch handling on each
 * update.
 */
#include "game/build/Subscriber.h"

#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/build/EventManager.h"
#include "game/build/FirstPlay.h"
#include "game/build/HouseEnum.h"
#include "game/build/Instantiator.h"
#include "game/build/PartCategories.h"
#include "game/build/SortingList.h"
#include "game/shell/SoundManager.h"

namespace game {

using engine::GameObject;
using engine::World;

namespace {

void ButtonSound() {
  if (SoundManager::Instance) SoundManager::Instance->ButtonSound(1.f);
}

}  // namespace

// The panels in grid share one field name and are visited in index order; that index is the
// selection number the Show methods pass, so reordering the panels changes which category opens
// which.
void Subscriber::Reflect(engine::Reflector& r) {
  r.Field("zoomSlider", zoomSlider);
  r.Field("undoToggle", undoToggle);
  r.Field("rectBuild", rectBuild);
  r.Field("color", color);
  r.Field("cam", cam);
  r.Field("currentColour", currentColour);
  r.Field("colorImage", colorImage);
  r.Field("undoImage", undoImage);
  for (auto& g : grid) r.Field("grid", g);
  r.Field("saveButton", saveButton);
  r.Field("UIToggle", UIToggle);
  r.Field("mainUI", mainUI);
  r.Field("isUndo", isUndo);
  r.Field("eventSample", eventSample);
  r.Field("scrollRect", scrollRect);
  r.RefField("currentPick", currentPick_, "GameObject");
}

// The hub has to be found before OnEnable runs, since Subscribe returns without doing anything
// when there is none.
void Subscriber::Awake() { eventSample = World::Current().FindObjectOfType<EventManager>(); }

void Subscriber::OnEnable() { Subscribe(true); }
void Subscriber::OnDisable() { Subscribe(false); }

// Subscribing stores one id per handler and unsubscribing hands them back by position, so the two
// lists must stay in step. The colour event appears twice, at positions 8 and 10 with the build
// event at 9 between them; a handler added to one list needs the same place in the other.
void Subscriber::Subscribe(bool on) {
  if (!eventSample) return;
  EventManager& hub = *eventSample;
  if (!on) {
    // Same order as subscribed; each id names one handler.
    size_t i = 0;
    // Hands out the stored ids in turn, and 0 once they run out, so a disable without a preceding
    // subscription never reads past the end.
    auto next = [&] { return i < subscriptions_.size() ? subscriptions_[i++] : 0; };
    hub.OnClickWallSelectionButton.Unsubscribe(next());
    hub.OnClickRoofSelectionButton.Unsubscribe(next());
    hub.OnClickDoorSelectionButton.Unsubscribe(next());
    hub.OnClickWindowSelectionButton.Unsubscribe(next());
    hub.OnClickGardenSelectionButton.Unsubscribe(next());
    hub.OnClickBackgroundSelectionButton.Unsubscribe(next());
    hub.OnClickFoundationSelectionButton.Unsubscribe(next());
    hub.OnClickBaseSelectionButton.Unsubscribe(next());
    hub.OnClickColorButton.Unsubscribe(next());
    hub.OnClickBuildButton.Unsubscribe(next());
    hub.OnClickColorButton.Unsubscribe(next());
    subscriptions_.clear();
    return;
  }
  // The handlers hold a checked reference instead of a bare pointer, so an event that arrives
  // after this component is gone does nothing.
  engine::Ref<Subscriber> self(this);
  auto simple = [self](void (Subscriber::*handler)()) {
    return [self, handler](EventManager*, const EventManager::EmptyArgs&) {
      if (self) (self.Get()->*handler)();
    };
  };
  // Differs from the wrapper above only in the event's argument type. Both drop the arguments;
  // ShowBuildPanel reads the toggles themselves.
  auto mode = [self](void (Subscriber::*handler)()) {
    return [self, handler](EventManager*, const EventManager::OnClickBuildEventArgs&) {
      if (self) (self.Get()->*handler)();
    };
  };
  // A braced list is evaluated left to right, which guarantees that the ids are stored in the
  // order the unsubscribing branch reads them.
  subscriptions_ = {
      hub.OnClickWallSelectionButton.Subscribe(simple(&Subscriber::ShowWallSelection)),
      hub.OnClickRoofSelectionButton.Subscribe(simple(&Subscriber::ShowRoofSelection)),
      hub.OnClickDoorSelectionButton.Subscribe(simple(&Subscriber::ShowDoorSelection)),
      hub.OnClickWindowSelectionButton.Subscribe(simple(&Subscriber::ShowWindowSelection)),
      hub.OnClickGardenSelectionButton.Subscribe(simple(&Subscriber::ShowGardenSelection)),
      hub.OnClickBackgroundSelectionButton.Subscribe(simple(&Subscriber::ShowBGSelection)),
      hub.OnClickFoundationSelectionButton.Subscribe(simple(&Subscriber::ShowFoundationSelection)),
      hub.OnClickBaseSelectionButton.Subscribe(simple(&Subscriber::ShowBaseSelection)),
      hub.OnClickColorButton.Subscribe(mode(&Subscriber::ShowColorSelection)),
      hub.OnClickBuildButton.Subscribe(mode(&Subscriber::ShowBuildPanel)),
      hub.OnClickColorButton.Subscribe(mode(&Subscriber::ShowBuildPanel)),
  };
}

void Subscriber::Start() {
  scrollRect = World::Current().FindWithTag("MainScroll");
  // All panels start hidden but not yet filled; each gets its buttons the first time it is shown.
  for (auto& g : grid)
    if (g) g->Owner()->SetActive(false);
  // Until the first-play tutorial is finished, the base panel offers its own catalogue.
  if (!TutorialDone()) baseData = baseDataTutorial;
}

void Subscriber::Update() {
  // The slider sets the camera size on every frame, so a size written elsewhere lasts only until
  // the next update; to change the zoom, move the slider.
  if (auto* camera = engine::Camera::Main(); camera && zoomSlider) camera->orthographicSize = zoomSlider->Value();
  if (touchStep) touchStep(isUndo);
}

// The number picks the panel in grid, from 0 for bases to 8 for colours. The colour panel passes a
// palette in place of a category.
void Subscriber::ShowBaseSelection() { ChangeSelection(baseData.get(), nullptr, 0, false, false); }
void Subscriber::ShowBGSelection() { ChangeSelection(backgroundData.get(), nullptr, 1, false, false); }
void Subscriber::ShowFoundationSelection() { ChangeSelection(foundationData.get(), nullptr, 2, false, false); }
void Subscriber::ShowWallSelection() { ChangeSelection(wallData.get(), nullptr, 3, false, false); }
void Subscriber::ShowRoofSelection() { ChangeSelection(roofData.get(), nullptr, 4, false, false); }
void Subscriber::ShowDoorSelection() { ChangeSelection(doorData.get(), nullptr, 5, false, false); }
void Subscriber::ShowWindowSelection() { ChangeSelection(windowData.get(), nullptr, 6, false, false); }
void Subscriber::ShowGardenSelection() { ChangeSelection(gardenData.get(), nullptr, 7, false, false); }
void Subscriber::ShowColorSelection() { ChangeSelection(nullptr, colorData.get(), 8, false, true); }

void Subscriber::SlidePanel(float x) {
  if (!rectBuild) return;
  engine::TweenAnchorPosX(rectBuild.Get(), x, kSlideSeconds)->SetEase(engine::Ease::OutFlash)->SetSnapping(true);
}

// Serves both the build and the colour event. Undo mode ends whichever way the panel goes, and
// saving is disabled for as long as the panel is open.
void Subscriber::ShowBuildPanel() {
  ButtonSound();
  UndoController(false);
  if (undoToggle) undoToggle->SetIsOn(false);
  EventManager* hub = eventSample.Get();
  // Either toggle being on counts as open, so switching from build to colour runs Sequencer again
  // instead of closing the panel.
  const bool open = hub && ((hub->buildToggle && hub->buildToggle->IsOn()) ||
                            (hub->colorToggle && hub->colorToggle->IsOn()));
  if (open) {
    if (saveButton) saveButton->interactable = false;
    Sequencer();
  } else {
    SlidePanel(kPanelClosedX);
    TrackedOffset(0);
    if (saveButton) saveButton->interactable = true;
  }
}

// Slides the panel to its closed place, then swaps the contents and slides it back, so the change
// is not made on an open panel. The camera offset does not wait for the slide.
void Subscriber::Sequencer() {
  GameObject* categories = World::Current().FindWithTag("Categories");
  engine::Ref<GameObject> categoriesRef(categories);
  sequence = engine::Sequence::Create();
  TrackedOffset(kOpenCameraOffsetX);
  engine::Ref<Subscriber> self(this);
  if (rectBuild)
    sequence->Append(engine::TweenAnchorPosX(rectBuild.Get(), kPanelClosedX, kSlideSeconds)
                         ->SetEase(engine::Ease::OutFlash)
                         ->SetSnapping(true));
  sequence->OnComplete([self, categoriesRef] {
    if (!self) return;
    Subscriber& s = *self;
    s.SlidePanel(kPanelOpenX);
    EventManager* hub = s.eventSample.Get();
    // The toggles are read again here because they may have changed during the slide; build wins
    // if both are on. Contents must run before ChangeSelection, as it hides every panel, including
    // the base panel that ChangeSelection then shows.
    if (hub && hub->buildToggle && hub->buildToggle->IsOn()) {
      s.Contents(categoriesRef.Get(), false, true);
      s.ChangeSelection(s.baseData.get(), nullptr, 0, false, false);
    } else if (hub && hub->colorToggle && hub->colorToggle->IsOn()) {
      s.Contents(categoriesRef.Get(), true, false);
      if (s.colorImage) engine::TweenFade(s.colorImage.Get(), 1.f, kFadeSeconds);
    }
  });
}

// Resets the category toggles and panels for the new mode: in colour mode the category toggles
// cannot be pressed, in build mode they can.
void Subscriber::Contents(GameObject* categories, bool isColor, bool iscatActive) {
  if (categories && categories->ChildCount() > 0) {
    for (size_t i = 0; i < categories->ChildCount(); ++i) {
      auto* toggle = categories->Child(i)->GetComponent<engine::ui::Toggle>();
      if (!toggle) continue;
      // Switching a toggle off raises its event at once; the panel it shows is hidden below.
      toggle->SetIsOn(false);
      toggle->interactable = iscatActive;
    }
  }
  // Has to follow the toggle loop, whose events may have shown a panel again.
  for (auto& g : grid)
    if (g) g->Owner()->SetActive(false);
  if (color) color->Owner()->SetActive(isColor);
}

// Shows one panel and hides the rest. For example, selection 5 shows grid[5] and, if it is still
// empty, fills it from the door catalogue.
void Subscriber::ChangeSelection(const CategoryObjectData* category, const ColorObjectData* palette, int selection,
                                 bool isSingle, bool isColor) {
  auto* scroll = scrollRect ? scrollRect->GetComponent<engine::ui::ScrollRect>() : nullptr;
  GameObject* base = World::Current().FindWithTag(parts::kBase.tag);
  ButtonSound();
  for (auto& g : grid)
    if (g) g->Owner()->SetActive(false);
  // The other panels are already hidden at this point, so an index out of range or an unset slot
  // leaves none on view.
  if (selection < 0 || selection >= static_cast<int>(grid.size()) || !grid[static_cast<size_t>(selection)]) return;
  engine::RectTransform& panel = *grid[static_cast<size_t>(selection)];
  panel.Owner()->SetActive(true);
  if (scroll) scroll->content = &panel;
  // Having children is the only sign that a panel was filled. Without an Instantiator it stays
  // empty and is tried again at the next showing.
  if (panel.Owner()->ChildCount() == 0 && Instantiator::Instance) {
    if (isColor && palette)
      Instantiator::Instance->CreateColorSelection(*palette, panel.Owner(), templateText);
    else if (category)
      Instantiator::Instance->CreateSelection(*category, category->spriteCategoryButton, panel.Owner(), isSingle);
  }
  // Filtering comes after the filling so that buttons made just now are filtered too. With no base
  // in the building, or a base without a named style, the buttons stay as they are.
  if (base && SortingList::Instance) {
    if (auto* style = base->GetComponentInParent<HouseEnum>())
      if (auto name = HouseTypeName(style->type)) SortingList::Instance->UpdateList(std::string(*name), base);
  }
}

// Leaving undo mode fades only the undo image out; the colour image stays faded until the colour
// branch in Sequencer brings it back.
void Subscriber::UndoController(bool undo) {
  ButtonSound();
  if (undo) {
    isUndo = true;
    if (undoImage) engine::TweenFade(undoImage.Get(), 1.f, kFadeSeconds);
    if (colorImage) engine::TweenFade(colorImage.Get(), 0.f, kFadeSeconds);
  } else {
    isUndo = false;
    if (undoImage) engine::TweenFade(undoImage.Get(), 0.f, kFadeSeconds);
  }
}

// The toggle being on means the interface is hidden. Touch blocking changes at once while the fade
// still runs, and the build and colour toggles are switched off; showing the interface again does
// not switch them back on.
void Subscriber::UIStatus() {
  if (!UIToggle || !mainUI) return;
  EventManager* hub = eventSample.Get();
  if (UIToggle->IsOn()) {
    engine::TweenFade(mainUI.Get(), 0.f, kFadeSeconds);
    mainUI->blocksRaycasts = false;
    mainUI->interactable = false;
    if (hub && hub->buildToggle) hub->buildToggle->SetIsOn(false);
    if (hub && hub->colorToggle) hub->colorToggle->SetIsOn(false);
  } else {
    engine::TweenFade(mainUI.Get(), 1.f, kFadeSeconds);
    mainUI->blocksRaycasts = true;
    mainUI->interactable = true;
  }
}

// Changes only the horizontal offset and leaves the others as set; without a follow camera under
// cam it does nothing.
void Subscriber::TrackedOffset(float value) {
  if (!cam) return;
  auto* body = cam->GetComponentInChildren<engine::FollowCamera>();
  if (!body) return;
  body->trackedObjectOffset.x = value;
}

// Searches the whole scene by tag, so markers outside the colour panel go as well.
void Subscriber::DeleteAllPickers() {
  for (GameObject* marker : World::Current().FindGameObjectsWithTag("Picker")) GameObject::Destroy(marker);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::Subscriber)
