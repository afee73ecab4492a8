#include "game/scenes/BuildTutorial.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/build/Catalogue.h"
#include "game/build/EventManager.h"
#include "game/build/Subscriber.h"
#include "game/persistence/SaveBuilding.h"
#include "game/scenes/ScreenLayout.h"
#include "game/scenes/UiKit.h"
#include "game/tutorial/BubblePlacer.h"
#include "game/tutorial/ChoiceButton.h"
#include "game/tutorial/DialogContainer.h"
#include "game/tutorial/TobrikFace.h"
#include "game/tutorial/TutorialPointer.h"
#include "game/tutorial/TypeOnceUI.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace uikit;

constexpr const char* kChoiceTemplate = "Tutorial/ChoiceButton";
// The bubble's size (of its largest) beside a card that leaves it a strip at the top.
constexpr float kBesideACard = BubblePlacer::kBubbleScales[3];
constexpr engine::Color kBubbleEdge{1.f, 0.84f, 0.31f, 1.f};

// The toggles each step row switches on; rows 0-8 as the dialogue uses them (the
// build panel opens on the house bases by itself).
constexpr std::array<engine::Ref<ui::Toggle> EventManager::*, 9> kRowToggles = {
    &EventManager::buildToggle,        &EventManager::roofCategory,   &EventManager::wallCategory,
    &EventManager::foundationCategory, &EventManager::doorCategory,   &EventManager::windowCategory,
    &EventManager::gardenCategory,     &EventManager::backgroundCategory, &EventManager::colorToggle,
};

GameObject* FindNamed(GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  for (const auto& child : root->Children())
    if (GameObject* found = FindNamed(child.get(), name)) return found;
  return nullptr;
}

/// The answer button: a big green disc with a white tick, a picture a child who
/// cannot read yet takes for "yes, go on". The dialogue's words for it stay unshown.
const GameObject* ChoiceTemplate(float size) {
  if (const GameObject* made = engine::Resources::FindTemplate(kChoiceTemplate)) return made;
  GameObject* root = engine::Resources::NewTemplate(kChoiceTemplate, "Choice Button");
  root->AddComponent<engine::RectTransform>()->sizeDelta = {size, size};
  GameObject* shadow = Fill("Shadow", root);
  RectOf(shadow)->anchoredPosition = {0, -5};
  auto* s = shadow->AddComponent<ui::Image>();
  s->color = kShadow;
  s->cornerRadius = kRound;
  s->raycastTarget = false;
  auto* face = root->AddComponent<ui::Image>();
  face->color = engine::Color::White();
  face->cornerRadius = kRound;
  root->AddComponent<ui::Button>();
  Icon(root, "IconOk", size * 0.05f);
  root->AddComponent<ChoiceButton>();
  return root;
}

/// A clear cover laid just over `over`, as its next sibling: a child would pass
/// its touches up to the control it covers.
GameObject* Blocker(GameObject* over) {
  auto* rect = RectOf(over);
  if (!rect || !over->Parent()) return nullptr;
  GameObject* blocker = GameObject::Create("Tutorial Blocker", over->Parent());
  auto* cover = blocker->AddComponent<engine::RectTransform>();
  cover->anchorMin = rect->anchorMin;
  cover->anchorMax = rect->anchorMax;
  cover->pivot = rect->pivot;
  cover->anchoredPosition = rect->anchoredPosition;
  cover->sizeDelta = rect->sizeDelta;
  blocker->AddComponent<ui::Image>()->color = engine::Color::Clear();
  blocker->SetSiblingIndex(over->SiblingIndex() + 1);
  return blocker;
}

}  // namespace

DialogContainer* AddTutorial(GameObject* canvas, const TutorialControls& controls, const std::string& dialogueName) {
  GameObject* mainUI = controls.mainUI;
  GameObject* scroll = controls.well;
  Subscriber* subscriber = controls.subscriber;

  // The tutorial's own canvas group hides all of it at once; the holder of the
  // controller sits outside, so the dialogue goes on while the overlay is off.
  GameObject* overlay = Fill("Tutorial", canvas);
  auto* overlayGroup = overlay->AddComponent<engine::CanvasGroup>();

  // The veil darkens everything but the picture panel. It is not under a mask, which would clip it.
  GameObject* masker = Fill("Tutorial Mask", overlay);
  auto* maskGroup = masker->AddComponent<engine::CanvasGroup>();
  maskGroup->alpha = 0;
  maskGroup->blocksRaycasts = false;
  maskGroup->interactable = false;
  GameObject* cutOut = Fill("Cut Out", masker);
  auto* veil = cutOut->AddComponent<ui::Image>();
  veil->color = {0.16f, 0.12f, 0.24f, 0.55f};
  veil->raycastTarget = false;
  veil->cutOut = ui::Image::CutOut::Rectangle;
  veil->cutOutPadding = 10;
  if (scroll) veil->cutOutTarget = RectOf(scroll);

  // Tobrik's bubble, at the top between the panel and the corner buttons.
  GameObject* bubble = Element("Speech Bubble", overlay, {0.5f, 1}, {70, -18}, BubblePlacer::kBubbleSize, {0.5f, 1});
  GameObject* shadow = Fill("Shadow", bubble);
  RectOf(shadow)->anchoredPosition = {0, -6};
  auto* shade = shadow->AddComponent<ui::Image>();
  shade->color = kShadow;
  shade->cornerRadius = 34;
  shade->raycastTarget = false;
  GameObject* rim = Fill("Rim", bubble);
  auto* rimImage = rim->AddComponent<ui::Image>();
  rimImage->color = kBubbleEdge;
  rimImage->cornerRadius = 34;
  rimImage->raycastTarget = false;
  GameObject* face = Fill("Face", bubble, 5);
  auto* faceImage = face->AddComponent<ui::Image>();
  faceImage->color = {1.f, 0.985f, 0.95f, 1.f};
  faceImage->cornerRadius = 30;
  // The bubble catches its own touches so they never reach the building below.
  bubble->AddComponent<ui::Image>()->color = engine::Color::Clear();

  GameObject* halo = Element("Portrait Halo", bubble, {0, 0.5f}, {104, 6}, {172, 172});
  auto* haloImage = halo->AddComponent<ui::Image>();
  haloImage->color = {0.62f, 0.85f, 1.f, 1.f};
  haloImage->cornerRadius = kRound;
  haloImage->raycastTarget = false;
  GameObject* portraitObject = Element("Portrait", halo, {0.5f, 0.5f}, {0, 0}, {162, 162});
  auto* portrait = portraitObject->AddComponent<ui::Image>();
  portrait->SetSprite("UI/Tobrik");
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;

  GameObject* nameTag = Element("Name Tag", bubble, {0, 0}, {104, 12}, {132, 40});
  auto* tagImage = nameTag->AddComponent<ui::Image>();
  tagImage->color = kBubbleEdge;
  tagImage->cornerRadius = 20;
  tagImage->raycastTarget = false;
  ui::Text* actorName = Label("Actor Name", nameTag, "", 26, kInk);
  actorName->alignment = ui::TextAnchor::MiddleCenter;
  actorName->wrap = false;

  GameObject* lineObject = Element("Line", bubble, {0, 1}, {212, -20}, {484, 112}, {0, 1});
  auto* lines = lineObject->AddComponent<ui::Text>();
  lines->fontSize = 30;
  lines->color = kInk;
  lines->alignment = ui::TextAnchor::UpperLeft;
  lines->raycastTarget = false;
  // His line writes itself once, with his voice, and stays.
  auto* typeOnce = lineObject->AddComponent<TypeOnceUI>();
  typeOnce->_targetText = lines;
  auto* tobrik = portraitObject->AddComponent<TobrikFace>();
  tobrik->portrait = portrait;

  // The answer is a child's target, as big as every other one on this screen.
  const ScreenLayout layout = ScreenLayout::ForCanvas(canvas);
  const float answer = std::max(76.f, layout.Units(layout.target + 0.5f));
  GameObject* choiceList = Element("Choices", bubble, {1, 0}, {-22, 18}, {480, answer}, {1, 0});
  auto* row = choiceList->AddComponent<ui::HorizontalLayoutGroup>();
  row->spacing = 14;
  row->childAlignment = ui::TextAnchor::MiddleRight;

  // The hand over the veil and the bubble: it shows what to tap, drag or tap twice.
  GameObject* pointerArea = Fill("Pointer", canvas);
  auto* pointer = pointerArea->AddComponent<TutorialPointer>();
  // The picture's fingertip is at (0.36, 0.97) of it; the hand turns about that point.
  GameObject* hand = Element("Hand", pointerArea, {0, 0}, {0, 0}, {104, 114}, {0.36f, 0.97f});
  auto* handImage = hand->AddComponent<ui::Image>();
  handImage->SetSprite("UI/PointerHand");
  handImage->preserveAspect = true;
  handImage->raycastTarget = false;
  Element("Tip", hand, {0.36f, 0.97f}, {0, 0}, {8, 8});
  pointer->hand = RectOf(hand);
  GameObject* start = Element("Start", pointerArea, {0, 0}, {0, 0}, {8, 8});
  GameObject* goal = Element("Goal", pointerArea, {0, 0}, {0, 0}, {8, 8});
  pointer->start = RectOf(start);
  pointer->goal = RectOf(goal);
  for (GameObject* o : {hand, start, goal}) o->SetActive(false);

  // The finisher lies over everything of the tutorial and is faded in at the very end.
  GameObject* finisher = Fill("Tutorial Finisher", canvas);
  auto* finisherImage = finisher->AddComponent<ui::Image>();
  finisherImage->color = {1.f, 0.973f, 0.925f, 0};
  finisherImage->raycastTarget = false;

  // Just above the game's own interface, below the save panel, settings and loading veil.
  if (mainUI) {
    const size_t at = mainUI->SiblingIndex() + 1;
    finisher->SetSiblingIndex(at);
    overlay->SetSiblingIndex(at);
  }

  GameObject* holder = GameObject::Create("Tutorial Controller", canvas);
  // Fields first, then the object comes alive: the dialogue starts as the container wakes.
  holder->SetActive(false);
  auto* container = holder->AddComponent<DialogContainer>();
  container->dialogue = DialogueGraph::Load(dialogueName);
  container->portrait = portrait;
  container->lines = lines;
  container->ActorName = actorName;
  container->choiceList = choiceList;
  container->choiceTemplate = ChoiceTemplate(answer);
  container->tutorialCanvas = overlayGroup;
  container->imageFinisher = finisherImage;
  container->masker = maskGroup;
  container->typeOnce = typeOnce;
  container->face = tobrik;
  container->pointer = pointer;
  auto* voice = holder->AddComponent<engine::AudioSource>();
  voice->playOnAwake = false;
  voice->outputGroup = engine::AudioGroup::SFX;
  voice->holdsMusic = true;
  container->voice = voice;
  container->punch = {0.14f, 0.14f, 0};
  container->duration = 0.4f;
  container->vibrato = 6;
  container->elasticity = 0.6f;

  for (size_t i = 0; i < kRowToggles.size(); ++i) {
    DialogInfo info;
    if (engine::Ref<ui::Toggle> t = controls.hub ? controls.hub->*kRowToggles[i] : engine::Ref<ui::Toggle>{}) {
      info._name = t->Owner()->name;
      info._activeToggle.push_back(t);
    } else {
      engine::Log::Info("The tutorial has no toggle for its step row " + std::to_string(i) + ".");
    }
    container->_tutorialID.push_back(std::move(info));
  }
  // Row 0 places the base and the door, row 1 the roof, walls and foundation.
  if (subscriber) {
    if (const auto& base = subscriber->baseDataTutorial ? subscriber->baseDataTutorial : subscriber->baseData)
      container->_tutorialID[0]._vector = base->position;
    if (subscriber->roofData) {
      container->_tutorialID[1]._vector = subscriber->roofData->position;
      container->_tutorialID[1]._go = subscriber->roofData->spriteObject;
    }
  }

  // While the tutorial runs, the rail, the category toggles and the corner buttons wait.
  for (GameObject* over : {controls.rail, controls.categories, controls.hideToggle, controls.backButton})
    if (GameObject* blocker = Blocker(over)) container->tutorialBlockers.push_back(blocker);

  // What the coach works with, and what the bubble and the parts Tobrik holds up keep clear of.
  TutorialCoach& coach = container->coach;
  if (controls.hub) {
    coach.controls.buildToggle = controls.hub->buildToggle;
    coach.controls.colourToggle = controls.hub->colorToggle;
  }
  coach.controls.subscriber = subscriber;
  if (subscriber) {
    if (subscriber->color) coach.controls.palette = subscriber->color->Owner();
    if (subscriber->saveButton) coach.controls.named.emplace_back("Save Button", subscriber->saveButton->Owner());
  }
  container->placer.bubble = RectOf(bubble);
  for (GameObject* control : {controls.rail, controls.buildPanel}) container->placer.keepClear.emplace_back(control);
  for (GameObject* control : {controls.backButton, controls.hideToggle, controls.zoom, controls.settingsButton})
    container->placer.keepClearFirst.emplace_back(control);

  holder->SetActive(true);
  return container;
}

DialogContainer* AddTutorial(GameObject* canvas, const std::string& dialogueName) {
  engine::World& world = engine::World::Current();
  TutorialControls controls;
  controls.mainUI = canvas->FindChild("Main UI");
  controls.categories = world.FindWithTag("Categories");
  controls.well = world.FindWithTag("MainScroll");
  controls.rail = FindNamed(controls.mainUI, "Rail");
  controls.buildPanel = FindNamed(controls.mainUI, "Build Panel");
  controls.backButton = FindNamed(controls.mainUI, "Back Button");
  controls.hideToggle = FindNamed(canvas, "Hide Toggle");
  controls.zoom = FindNamed(controls.mainUI, "Zoom");
  controls.settingsButton = FindNamed(controls.mainUI, "Settings Button");
  controls.hub = world.FindObjectOfType<EventManager>();
  controls.subscriber = world.FindObjectOfType<Subscriber>();
  DialogContainer* tutorial = AddTutorial(canvas, controls, dialogueName);
  if (GameObject* savePanel = canvas->FindChild("Save Panel")) HandTutorialTheSavePanel(tutorial, savePanel);
  return tutorial;
}

float TobrikStripMm(const ScreenLayout& layout) {
  // As the bubble placer draws it: never over a share of the screen's height, here a
  // size smaller than its largest, with the placer's margin above and below.
  const float largest = std::min(BubblePlacer::kBubbleSize.y / layout.unitsPerMm,
                                 BubblePlacer::kMostOfTheHeight * layout.heightMm);
  return kBesideACard * largest + 2 * BubblePlacer::kScreenMargin / layout.PixelsPerMm();
}

void HandTutorialTheSavePanel(DialogContainer* tutorial, GameObject* savePanel) {
  if (!tutorial || !savePanel) return;
  TutorialCoach::Controls& controls = tutorial->coach.controls;
  controls.saver = engine::World::Current().FindObjectOfType<SaveBuilding>();
  controls.named.emplace_back("Save Panel", savePanel);
  GameObject* card = savePanel->FindChild("Card");
  // The bubble keeps off the save panel's cards, where the child taps next.
  GameObject* info = savePanel->FindChild("Info");
  for (GameObject* shown : {card, info ? info->FindChild("Card") : nullptr})
    if (shown) tutorial->placer.keepClearFirst.emplace_back(shown);
  controls.saveConfirm = card ? card->FindChild("Save Confirm") : nullptr;
  if (!controls.saver || !controls.saveConfirm) engine::Log::Info("The tutorial finds no save panel to lead the child through.");
}

}  // namespace game
