#include "game/tutorial/DialogContainer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/build/Colour.h"
#include "game/build/HouseEnum.h"
#include "game/build/Subscriber.h"
#include "game/manipulation/Feedback.h"
#include "game/persistence/SaveBuilding.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/SettingsController.h"
#include "game/shell/SoundManager.h"
#include "game/tutorial/ChoiceButton.h"
#include "game/tutorial/TobrikFace.h"
#include "game/tutorial/TypeOnceUI.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;

constexpr std::array<const char*, 5> kFoundationStyles = {"Bungalow", "Cottage", "Duplex", "Townhouse", "TwoStory"};
constexpr std::array<const char*, 5> kFoundationMaterials = {"Cobblestone", "Log", "Tudor", "Wood", "Brick"};
// Where each style's foundation sits under its base, by material. Our foundations
// are drawn to hang from their base's origin (the base catalogue's spawn point), so
// every style and material lands on the same spot.
constexpr Vector2 kUnderTheBase{0, -3};
constexpr Vector2 kFoundationPlaces[5][5] = {
    {kUnderTheBase, kUnderTheBase, kUnderTheBase, kUnderTheBase, kUnderTheBase},
    {kUnderTheBase, kUnderTheBase, kUnderTheBase, kUnderTheBase, kUnderTheBase},
    {kUnderTheBase, kUnderTheBase, kUnderTheBase, kUnderTheBase, kUnderTheBase},
    {kUnderTheBase, kUnderTheBase, kUnderTheBase, kUnderTheBase, kUnderTheBase},
    {kUnderTheBase, kUnderTheBase, kUnderTheBase, kUnderTheBase, kUnderTheBase},
};

// Where the door and the window go on the first house's wall, from the wall's
// anchor: the spots drawn on the bungalow, the only base of the first play.
constexpr Vector2 kDoorSpot{-2.0f, 0.85f};
constexpr Vector2 kWindowSpot{0.0f, 1.45f};
// Where a part waits for the child to slide it on, from its anchor: in front of
// the house on the grass first ("slide it up"), else above it; nearest the
// middle first. The first spot wholly in view and clear of the controls wins.
constexpr std::array<float, 8> kWaitingHeights = {-5.2f, -4.8f, -4.4f, -3.8f, -3.2f, 3.3f, 2.9f, 2.5f};
constexpr std::array<float, 7> kWaitingSides = {0, -1, 1, -2, 2, -3, 3};
// Controls the bubble keeps clear of, besides the step's target.
constexpr std::array<const char*, 6> kKeepClear = {"Rail",        "Build Panel", "Back Button",
                                                   "Hide Toggle", "Zoom",        "Settings Button"};
// The bubble may shrink this far to find a free place.
constexpr std::array<float, 5> kBubbleScales = {1.f, 0.88f, 0.76f, 0.66f, 0.58f};
constexpr float kScreenMargin = 12;

GameObject* Tagged(const char* tag) { return engine::World::Current().FindWithTag(tag); }
GameObject* Tagged(const std::string& tag) { return engine::World::Current().FindWithTag(tag); }

GameObject* Named(std::string_view name) {
  GameObject* found = nullptr;
  engine::World::Current().WalkActive([&](GameObject* o) {
    if (o->name == name) found = o;
    return !found;
  });
  return found;
}

engine::Rect ScreenRectOf(const GameObject* o) {
  auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->ScreenRect() : engine::Rect{};
}

// The part's picture on screen, in pixels.
engine::Rect ScreenRectOfSprite(const GameObject* part) {
  auto* renderer = part ? part->GetComponent<engine::SpriteRenderer>() : nullptr;
  engine::Camera* camera = engine::Camera::Main();
  if (!renderer || !renderer->sprite || !camera) return {};
  const engine::Affine2D m = part->WorldMatrix();
  const Vector2 lo = renderer->sprite->LocalMin(), hi = renderer->sprite->LocalMax();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vector2 corner : {lo, hi, Vector2{lo.x, hi.y}, Vector2{hi.x, lo.y}}) {
    const engine::Vector3 w = m.Apply(engine::Vector3{corner.x, corner.y, 0});
    const engine::Vector3 s = camera->WorldToScreen({w.x, w.y, 0});
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
  return !a.Empty() && !b.Empty() && a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.XMax(), b.XMax()) - x0, std::max(a.YMax(), b.YMax()) - y0};
}

engine::Rect Grown(const engine::Rect& r, float by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// A point of `part` where a tap lands on the part itself, not on a door or window over it.
std::optional<Vector2> FreeSpotOn(const GameObject* part, const engine::Rect& screen) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera || screen.Empty()) return std::nullopt;
  // From the middle outwards, so the hand sits as central as it can.
  for (float dy : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f})
    for (float dx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
      const Vector2 p{screen.x + screen.width * dx, screen.y + screen.height * dy};
      const engine::Vector3 w = camera->ScreenToWorld({p.x, p.y, 0});
      const auto* hit = engine::Physics2D::OverlapPoint({w.x, w.y});
      if (hit && hit->Owner() == part) return p;
    }
  return std::nullopt;
}

Subscriber* TheSubscriber() { return engine::World::Current().FindObjectOfType<Subscriber>(); }
SaveBuilding* TheSaver() { return engine::World::Current().FindObjectOfType<SaveBuilding>(); }

}  // namespace

std::string DialogContainer::StepVariable(int index) {
  return index == 0 ? std::string("boolKey") : "boolKey" + std::to_string(index);
}

void DialogContainer::Awake() {
  Instance = this;
  _ctrl = std::make_shared<DialogueController>();
  engine::Ref<DialogContainer> self(this);
  _ctrl->onSpeech.AddListener([self](const DialogueSpeaker* s, const std::string& text) {
    if (self) self->OnSpeech(s, text);
  });
  _ctrl->onChoice.AddListener(
      [self](const DialogueSpeaker* s, const std::string& text, const std::vector<DialogueChoice>& choices) {
        if (self) self->OnChoice(s, text, choices);
      });
  _ctrl->onNodeEntered.AddListener([self](const DialogueNode& node) {
    if (!self) return;
    if (self->acting_) self->EndAction();
    self->node_ = &node;
    self->holdLeft_ = 0;
    self->SequenceOfTutorials();
  });
  _ctrl->onEnded.AddListener([self] {
    if (self) self->OnEnded();
  });
  if (!dialogue) engine::Log::Info("The tutorial has no dialogue to play.");
  _ctrl->Play(dialogue);
}

void DialogContainer::Start() {
  // The hand goes over everything the tutorial may open (the save panel too),
  // just under the loading veil.
  if (pointer && pointer->Owner()->Parent()) {
    GameObject* layer = pointer->Owner()->Parent();
    size_t at = layer->ChildCount() - 1;
    for (size_t i = 0; i < layer->ChildCount(); ++i)
      if (layer->Child(i)->name == "Scene Loader") at = i;
    pointer->Owner()->SetSiblingIndex(at);
  }
  if (!engine::Prefs::HasKey(kTutorialKey)) return;
  for (auto& blocker : tutorialBlockers)
    if (blocker) blocker->SetActive(false);
  if (tutorialCanvas) tutorialCanvas->Owner()->SetActive(false);
}

void DialogContainer::Update() {
  if (!_ctrl) return;
  _ctrl->Tick(engine::Time::deltaTime);
  // A spoken line is heard out before Tobrik goes on. Once the first play is
  // over he stays at his first line, unseen, and changes nothing in the scene.
  if (holdLeft_ > 0 && Shown()) {
    holdLeft_ -= engine::Time::deltaTime;
    if (holdLeft_ <= 0) {
      holdLeft_ = 0;
      _ctrl->Next();
    }
  }
  if (acting_ && ActionDone()) {
    EndAction();
    if (face) face->Nod();
    _ctrl->SelectChoice(0);
  }
}

void DialogContainer::LateUpdate() {
  const Target target = acting_ ? CurrentTarget() : Target{};
  if (pointer) {
    if (target.shown)
      pointer->Show(target.gesture, target.tip, target.tipTo);
    else
      pointer->Hide();
  }
  if (masker && masker->Owner()->Child(0))
    if (auto* veil = masker->Owner()->Child(0)->GetComponent<engine::ui::Image>()) {
      // The veil's window follows the target; with nothing to point at, it frames the panel.
      if (target.shown) {
        veil->cutOutTarget = {};
        veil->cutOutScreenRect = Union(target.from, target.to);
      } else if (auto* scroll = engine::World::Current().FindWithTag("MainScroll")) {
        veil->cutOutTarget = scroll->GetComponent<engine::RectTransform>();
      }
    }
  // A blocker never keeps the child from the very control the hand points at.
  for (auto& blocker : tutorialBlockers) {
    if (!blocker || !target.shown) continue;
    if (blocker->ActiveSelf() && Overlaps(ScreenRectOf(blocker.Get()), Grown(target.from, -2))) {
      blocker->SetActive(false);
      lifted_.push_back(blocker);
    }
  }
  PlaceBubble(target);
}

void DialogContainer::ShowLine(const DialogueSpeaker* speaker, const std::string& text) {
  if (ActorName) ActorName->text = speaker ? speaker->name : std::string();
  if (portrait && speaker && !speaker->portrait.empty()) portrait->SetSprite(speaker->portrait);
  if (lines) lines->text = text;
  Speak(text);
}

void DialogContainer::Speak(const std::string& text) {
  std::shared_ptr<const engine::AudioClip> clip;
  if (dialogue && node_ && !dialogue->stem.empty() && Shown())
    clip = engine::AudioClip::Load("Voice/" + dialogue->stem + "-" + node_->id);
  const float spoken = clip ? clip->Length() : 0;
  if (voice) {
    voice->Stop();
    if (clip) {
      voice->clip = clip;
      voice->Play();
      if (SettingsController::Instance) SettingsController::Instance->Duck();
    }
  }
  // The line writes itself a little ahead of the voice, so reading along never waits.
  float typing = spoken * 0.8f;
  if (typeOnce) {
    typeOnce->Type(text, typing);
    if (typing <= 0)
      typing = typeOnce->IsTyping() ? static_cast<float>(text.size()) / TypeOnceUI::kDefaultLettersPerSecond : 0;
  }
  if (face) face->Talk(spoken > 0 ? spoken : typing);
  holdLeft_ = 0;
  lastSpoken_ = std::max(spoken, typing);
}

void DialogContainer::OnSpeech(const DialogueSpeaker* speaker, const std::string& text) {
  ClearChoices();
  ShowLine(speaker, text);
  holdLeft_ = lastSpoken_ + kBeatSeconds;
}

void DialogContainer::OnChoice(const DialogueSpeaker* speaker, const std::string& text,
                               const std::vector<DialogueChoice>& choices) {
  ClearChoices();
  ShowLine(speaker, text);
  Tween();
  BeginAction();
  if (!choiceTemplate || !choiceList) return;
  std::weak_ptr<DialogueController> ctrl = _ctrl;
  for (const DialogueChoice& choice : choices) {
    GameObject* copy = GameObject::Instantiate(*choiceTemplate, choiceList.Get());
    auto* button = copy->GetComponent<ChoiceButton>();
    if (!button) continue;
    if (button->title) {
      button->title->text = choice.text;
      // The button grows with its word, so the word never runs under the tick or out of the button.
      auto* rect = copy->GetComponent<engine::RectTransform>();
      auto* label = button->title->Owner()->GetComponent<engine::RectTransform>();
      if (rect && label) {
        const float around = rect->sizeDelta.x - label->Size().x;
        rect->sizeDelta.x = std::max(rect->sizeDelta.x, button->title->PreferredSize().x + around + 8);
      }
    }
    button->clickEvent.AddListener([ctrl](int index) {
      if (auto c = ctrl.lock()) c->SelectChoice(index);
    });
  }
}

void DialogContainer::OnEnded() {
  if (engine::World::Current().SceneName() != kMainMenu) StartRoutine(BackToMain());
}

bool DialogContainer::DialogBool(const std::string& boolean) const { return _ctrl && _ctrl->GetBool(boolean); }

void DialogContainer::TutorialList(const DialogInfo& tutorialID) {
  for (const auto& toggle : tutorialID._activeToggle)
    if (toggle) toggle->SetIsOn(true);
}

void DialogContainer::Row(size_t index) {
  if (index < _tutorialID.size()) {
    TutorialList(_tutorialID[index]);
    return;
  }
  engine::Log::Info("The tutorial has no step row " + std::to_string(index) + ".");
}

void DialogContainer::MaskTo(float alpha, float seconds) {
  if (!masker) return;
  engine::KillTweensOf(masker.Get());
  if (seconds <= 0) masker->alpha = alpha;
  else engine::TweenFade(masker.Get(), alpha, seconds);
}

void DialogContainer::SequenceOfTutorials() {
  if (oneAction) {
    if (DialogBool(StepVariable(0)) && !action.empty() && action[0]) action[0]->SetActive(true);
    return;
  }
  MaskTo(0, 0);
  for (int step = 0; step < kStepCount; ++step)
    if (DialogBool(StepVariable(step))) {
      RunStep(step);
      return;
    }
}

void DialogContainer::RunStep(int step) {
  switch (step) {
    case 0:
      Row(0);
      StartRoutine(Sample());
      MaskTo(1, kMaskSeconds);
      break;
    case 1:
      InstantiateTutorialThings("Base", "Bungalow Base", "Base", 0, true, 0);
      Row(1);
      break;
    case 2:
      if (const std::string style = StyleOfBase(); !style.empty())
        InstantiateTutorialThings("Roof", style + "_Roof_Metal", "Roof", 1, false, 2);
      Row(1);
      MaskTo(0, kMaskSeconds);
      break;
    case 3:
      PutOn("Roof", "RoofBase");
      break;
    case 4:
      Row(2);
      MaskTo(1, kMaskSeconds);
      break;
    case 5:
      if (const std::string style = StyleOfBase(); !style.empty())
        InstantiateTutorialThings("Walls", style + "_Plain_Zorvanta_20221003", "Wall", 1, false, 0);
      MaskTo(0, kMaskSeconds);
      break;
    case 6:
      PutOn("Wall", "WallBase");
      break;
    case 7:
      Row(3);
      MaskTo(1, kMaskSeconds);
      break;
    case 8:
      if (const std::string style = StyleOfBase(); !style.empty())
        InstantiateTutorialThings("Foundation", style + "_Sidings_Cobblestone", "Foundation", 1, false, 1);
      MaskTo(0, kMaskSeconds);
      break;
    case 9:
      PlaceFoundation();
      break;
    case 10:
      Row(4);
      MaskTo(1, kMaskSeconds);
      break;
    case 11:
      InstantiateTutorialThings("Door", "Door_Rectangle_Plain_1", "Door", 0, true, 0);
      // The door goes on the wall where the house has room for it, not at the base's foot.
      PlaceOnHouse("Door", kDoorSpot);
      MaskTo(0, kMaskSeconds);
      break;
    case 13:
      PlaceOnHouse("Window", kWindowSpot);
      Row(6);
      break;
    default:  // 12, 14 and 15 open the last panels, rows 5, 7 and 8
      Row(static_cast<size_t>(step - 7));
      break;
  }
}

std::string DialogContainer::StyleOfBase() {
  GameObject* base = Tagged("Base");
  if (!base) return {};
  auto* house = base->GetComponentInParent<HouseEnum>();
  if (!house) return {};
  return std::string(HouseTypeName(house->type).value_or(""));
}

void DialogContainer::PutOn(const char* partTag, const char* anchorTag) {
  GameObject* part = Tagged(partTag);
  GameObject* anchor = Tagged(anchorTag);
  if (!part || !anchor) return;
  const bool moved = part->Parent() != anchor;
  part->SetParent(anchor, true);
  part->localPosition = {0, 0, 0};
  // It clicks into place as when the child does it.
  if (moved) {
    if (SoundManager::Instance) SoundManager::Instance->SnapSound(1.f);
    feedback::SnapBounce(part);
  }
}

void DialogContainer::PlaceFoundation() {
  GameObject* foundation = Tagged("Foundation");
  if (!foundation) return;
  for (size_t style = 0; style < kFoundationStyles.size(); ++style) {
    if (foundation->name.find(kFoundationStyles[style]) == std::string::npos) continue;
    for (size_t m = 0; m < kFoundationMaterials.size(); ++m)
      FoundationPlacement(foundation, kFoundationMaterials[m], kFoundationPlaces[style][m]);
    return;
  }
}

void DialogContainer::FoundationPlacement(GameObject* foundation, const std::string& type, Vector2 placement) {
  if (foundation && foundation->name.find(type) != std::string::npos)
    foundation->localPosition = {placement.x, placement.y, 0};
}

void DialogContainer::InstantiateTutorialThings(const std::string& _location, const std::string& _go,
                                                const std::string& tag, int _tutorialNo, bool isTemplate,
                                                int _layer) {
  GameObject* building = Tagged("GameScene");
  GameObject* grid = Tagged("Grid");
  GameObject* existing = engine::World::Current().FindWithTag(tag);
  const auto row = static_cast<size_t>(_tutorialNo);
  if (!existing && row >= _tutorialID.size()) {
    engine::Log::Info("The tutorial has no step row " + std::to_string(_tutorialNo) + "; nothing is spawned.");
  } else if (!existing) {
    const DialogInfo& info = _tutorialID[row];
    GameObject* part = nullptr;
    if (isTemplate) {
      if (const GameObject* original = engine::Resources::LoadTemplate(_location + "/" + _go))
        part = GameObject::Instantiate(*original, info._vector, 0);
    } else if (info._go) {
      part = GameObject::Instantiate(*info._go, info._vector, 0);
      auto* collider = part->AddComponent<engine::PolygonCollider2D>();
      auto* renderer = part->GetComponent<engine::SpriteRenderer>();
      if (renderer) {
        renderer->sprite = engine::Sprite::Load(_location + "/" + _go);
        renderer->sortingOrder = _layer;
      }
      // The touch area follows the drawn outline: one path per physics shape.
      const auto& shapes =
          renderer && renderer->sprite ? renderer->sprite->PhysicsShape() : std::vector<engine::Path2D>{};
      collider->SetPathCount(static_cast<int>(shapes.size()));
      std::vector<Vector2> points;
      for (size_t i = 0; i < shapes.size(); ++i) {
        points.assign(shapes[i].begin(), shapes[i].end());
        collider->SetPath(static_cast<int>(i), points);
      }
    } else {
      engine::Log::Info("The tutorial's step row " + std::to_string(_tutorialNo) + " has no part to copy.");
    }
    if (part) {
      part->SetParent(building, true);
      part->name = _go;
      part->tag = tag;
    }
  }
  // The child may not pick another picture from this panel while the tutorial runs.
  if (grid)
    for (auto* button : grid->GetComponentsInChildren<engine::ui::Button>(true)) button->interactable = false;
}

void DialogContainer::Tween() {
  if (portrait) engine::PunchScale(portrait->Owner(), punch, duration, vibrato, elasticity);
}

void DialogContainer::ClearChoices() {
  if (!choiceList) return;
  for (const auto& child : choiceList->Children()) GameObject::Destroy(child.get());
}

void DialogContainer::DisableTutorial() {
  if (tutorialCanvas) engine::TweenFade(tutorialCanvas.Get(), 0, kCanvasFadeSeconds);
}

engine::Routine DialogContainer::BackToMain() {
  DisableTutorial();
  if (imageFinisher) {
    engine::TweenFade(imageFinisher.Get(), 1, kFinisherSeconds);
    imageFinisher->raycastTarget = true;
  }
  engine::Prefs::SetInt(kTutorialKey, 1);
  engine::Prefs::Save();
  co_await engine::WaitForSeconds{kFinisherSeconds};
  if (SceneLoader::Instance) SceneLoader::Instance->LoadScene(kMainMenu);
  else engine::Log::Info("There is no scene loader; the tutorial stays in this scene.");
}

engine::Routine DialogContainer::Sample() {
  if (!masker || !masker->Owner()->Child(0)) co_return;
  engine::Ref<GameObject> cutOut(masker->Owner()->Child(0));
  cutOut->SetActive(false);
  co_await engine::WaitForSeconds{kSampleSeconds};
  if (cutOut) cutOut->SetActive(true);
}

bool DialogContainer::Shown() const {
  // After the first play the dialogue is unseen from its first line on, which it
  // reaches before Start hides the canvas: it must not speak or duck the music then.
  if (engine::Prefs::HasKey(kTutorialKey)) return false;
  return !tutorialCanvas || tutorialCanvas->Owner()->ActiveInHierarchy();
}

void DialogContainer::BeginAction() {
  // Once the first play is over the dialogue runs unseen: it asks for nothing then.
  acting_ = node_ && node_->action.kind != DialogueAction::Kind::None && Shown();
  if (!acting_) return;
  const DialogueAction& a = node_->action;
  before_.clear();
  if (!a.tag.empty())
    for (GameObject* o : engine::World::Current().FindGameObjectsWithTag(a.tag)) before_.emplace_back(o);
  switch (a.kind) {
    case DialogueAction::Kind::Drag:
      // Tobrik holds the part up in view, over its place, for the child to slide down.
      if (GameObject* part = Tagged(a.tag); part && part->Parent() && part->Parent()->tag != a.onto)
        if (GameObject* anchor = Tagged(a.onto)) PlaceInView(part, anchor);
      break;
    case DialogueAction::Kind::Swatch:
      if (Subscriber* s = TheSubscriber()) startColour_ = s->currentColour;
      break;
    case DialogueAction::Kind::Paint:
      if (GameObject* part = Tagged(a.tag))
        if (auto* r = part->GetComponent<engine::SpriteRenderer>()) startColour_ = r->color;
      break;
    case DialogueAction::Kind::Open:
      // The save button works only with the panels closed: Tobrik closes them for the child.
      for (const char* mode : {"Colour Toggle", "Build Toggle"})
        if (GameObject* o = Named(mode))
          if (auto* toggle = o->GetComponent<engine::ui::Toggle>()) toggle->SetIsOn(false);
      break;
    case DialogueAction::Kind::Save: {
      // The first house goes into the first free slot; with every slot taken, the
      // first one is chosen and the save asks before it replaces anything.
      SaveBuilding* saver = TheSaver();
      chosenSlot_.clear();
      if (!saver || !saver->toggleGroup) break;
      auto slots = saver->toggleGroup->Owner()->GetComponentsInChildren<engine::ui::Toggle>();
      engine::ui::Toggle* pick = nullptr;
      for (auto* t : slots)
        if (SaveBuilding::ReadSlotState(t->Owner()->name) == SaveBuilding::SlotState::Free) {
          pick = t;
          break;
        }
      if (!pick && !slots.empty()) pick = slots.front();
      if (pick) {
        pick->SetIsOn(true);
        chosenSlot_ = pick->Owner()->name;
      }
      break;
    }
    default:
      break;
  }
  MaskTo(1, kMaskSeconds);
}

void DialogContainer::EndAction() {
  acting_ = false;
  if (pointer) pointer->Hide();
  for (auto& blocker : lifted_)
    if (blocker) blocker->SetActive(true);
  lifted_.clear();
  MaskTo(0, kMaskSeconds * 0.5f);
}

bool DialogContainer::ActionDone() const {
  if (!node_) return false;
  const DialogueAction& a = node_->action;
  switch (a.kind) {
    case DialogueAction::Kind::Pick:
      for (GameObject* o : engine::World::Current().FindGameObjectsWithTag(a.tag))
        if (std::none_of(before_.begin(), before_.end(), [o](const auto& b) { return b.Get() == o; })) return true;
      return false;
    case DialogueAction::Kind::Drag: {
      GameObject* part = Tagged(a.tag);
      return part && part->Parent() && part->Parent()->tag == a.onto;
    }
    case DialogueAction::Kind::Swatch: {
      Subscriber* s = TheSubscriber();
      return s && !(s->currentColour == startColour_);
    }
    case DialogueAction::Kind::Paint: {
      GameObject* part = Tagged(a.tag);
      auto* r = part ? part->GetComponent<engine::SpriteRenderer>() : nullptr;
      return r && !(r->color == startColour_);
    }
    case DialogueAction::Kind::Open:
      return Named(a.shows) != nullptr;
    case DialogueAction::Kind::Save: {
      SaveBuilding* saver = TheSaver();
      return saver && !chosenSlot_.empty() && !saver->IsSaving() && saver->savePanel &&
             !saver->savePanel->ActiveInHierarchy() &&
             SaveBuilding::ReadSlotState(chosenSlot_) == SaveBuilding::SlotState::Full;
    }
    case DialogueAction::Kind::None:
      break;
  }
  return false;
}

DialogContainer::Target DialogContainer::CurrentTarget() const {
  Target t;
  if (!node_) return t;
  const DialogueAction& a = node_->action;
  const auto at = [&t](const engine::Rect& r) {
    if (r.Empty()) return;
    t.shown = true;
    t.from = r;
    t.tip = r.Center();
  };
  switch (a.kind) {
    case DialogueAction::Kind::Pick:
      // The first picture the child may press in the panel that is open, and not
      // the one already in the building (pressing that would take it away).
      if (GameObject* grid = Tagged("Grid"))
        for (auto* button : grid->GetComponentsInChildren<engine::ui::Button>())
          if (button->interactable && button->Owner()->ActiveInHierarchy() &&
              std::none_of(before_.begin(), before_.end(),
                           [button](const auto& b) { return b && b->name == button->Owner()->name; })) {
            at(ScreenRectOf(button->Owner()));
            break;
          }
      break;
    case DialogueAction::Kind::Drag: {
      GameObject* part = Tagged(a.tag);
      GameObject* anchor = Tagged(a.onto);
      engine::Camera* camera = engine::Camera::Main();
      if (!part || !anchor || !camera) break;
      const engine::Rect from = ScreenRectOfSprite(part);
      const engine::Vector3 p = camera->WorldToScreen(part->Position());
      const engine::Vector3 q = camera->WorldToScreen(anchor->Position());
      const Vector2 shift{q.x - p.x, q.y - p.y};
      at(from);
      t.gesture = TutorialPointer::Gesture::Drag;
      t.to = {from.x + shift.x, from.y + shift.y, from.width, from.height};
      t.tipTo = t.tip + shift;
      break;
    }
    case DialogueAction::Kind::Swatch: {
      // A bright swatch that is not the colour already chosen.
      Subscriber* s = TheSubscriber();
      std::vector<Colour*> swatches;
      engine::World::Current().WalkActive([&](GameObject* o) {
        if (auto* c = o->GetComponent<Colour>()) swatches.push_back(c);
      });
      for (size_t i = 0; i < swatches.size(); ++i) {
        Colour* c = swatches[(i + 2) % swatches.size()];
        GameObject* face = c->Owner()->Child(0);
        auto* image = face ? face->GetComponent<engine::ui::Image>() : nullptr;
        if (s && image && image->color == s->currentColour) continue;
        at(ScreenRectOf(c->Owner()));
        break;
      }
      break;
    }
    case DialogueAction::Kind::Paint:
      if (GameObject* part = Tagged(a.tag)) {
        const engine::Rect r = ScreenRectOfSprite(part);
        if (auto spot = FreeSpotOn(part, r)) {
          at(r);
          t.tip = *spot;
          t.gesture = TutorialPointer::Gesture::DoubleTap;
        }
      }
      break;
    case DialogueAction::Kind::Open:
      if (GameObject* control = Named(a.target)) {
        auto* button = control->GetComponent<engine::ui::Button>();
        if (!button || button->interactable) at(ScreenRectOf(control));
      }
      break;
    case DialogueAction::Kind::Save: {
      // While the overwrite question is up, the choice is the child's own.
      SaveBuilding* saver = TheSaver();
      if (saver && saver->info && saver->info->ActiveInHierarchy()) break;
      if (saver && saver->IsSaving()) break;
      at(ScreenRectOf(Named("Save Confirm")));
      break;
    }
    case DialogueAction::Kind::None:
      break;
  }
  return t;
}

void DialogContainer::PlaceBubble(const Target& target) {
  if (!bubble) return;
  auto* area = bubble->Owner()->Parent() ? bubble->Owner()->Parent()->GetComponent<engine::RectTransform>() : nullptr;
  if (!area) return;
  const float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
  const float unit = bubble->ScaleFactor();
  // What must stay in sight: the target with room for the hand, and the controls.
  std::vector<engine::Rect> targets;
  if (target.shown) {
    targets.push_back(Grown(target.from, 24 * unit));
    if (target.gesture == TutorialPointer::Gesture::Drag)
      targets.push_back(Grown(Union(target.from, target.to), 24 * unit));
  }
  std::vector<engine::Rect> controls;
  float left = 0, belowTop = kScreenMargin;
  for (const char* name : kKeepClear)
    if (GameObject* o = Named(name)) {
      const engine::Rect r = ScreenRectOf(o);
      controls.push_back(r);
      if (r.x < W * 0.25f) left = std::max(left, r.XMax());
      // Just under the corner buttons is the next best place to the very top.
      if (r.x > W * 0.5f && r.y < H * 0.25f) belowTop = std::max(belowTop, r.YMax() + kScreenMargin);
    }
  const Vector2 size = bubble->sizeDelta * unit;
  struct Spot {
    engine::Rect rect;
    float scale;
  };
  std::optional<Spot> best, fallback;
  for (const float scale : kBubbleScales) {
    const float w = size.x * scale, h = size.y * scale;
    const float x = std::clamp(left + (W - left - w) / 2, kScreenMargin, W - w - kScreenMargin);
    for (const float y : {kScreenMargin, belowTop, H - h - kScreenMargin, H * 0.5f - h * 0.5f}) {
      const engine::Rect r{x, y, w, h};
      if (x < 0 || x + w > W) continue;
      if (std::any_of(targets.begin(), targets.end(), [&](const engine::Rect& t) { return Overlaps(t, r); })) continue;
      if (!fallback) fallback = Spot{r, scale};
      if (std::any_of(controls.begin(), controls.end(), [&](const engine::Rect& c) { return Overlaps(c, r); }))
        continue;
      best = Spot{r, scale};
      break;
    }
    if (best) break;
  }
  const Spot spot = best ? *best : fallback ? *fallback : Spot{{(W - size.x) / 2, kScreenMargin, size.x, size.y}, 1};
  // The bubble's pivot is its top centre.
  const Vector2 topCentre = area->ScreenToLocal({spot.rect.x + spot.rect.width / 2, spot.rect.y});
  bubble->anchorMin = bubble->anchorMax = {0, 0};
  bubble->pivot = {0.5f, 1};
  bubble->anchoredPosition = topCentre;
  bubble->Owner()->localScale = {spot.scale, spot.scale, 1};
}

void DialogContainer::PlaceInView(GameObject* part, const GameObject* anchor) {
  const engine::Vector3 at = anchor->Position();
  const float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
  std::vector<engine::Rect> controls;
  for (const char* name : kKeepClear)
    if (GameObject* o = Named(name)) controls.push_back(ScreenRectOf(o));
  const float z = part->Position().z;
  // Best clear of the house too, so none of the part hides behind it; else only clear of the controls.
  const engine::Rect house = ScreenRectOfSprite(Tagged("Base"));
  for (const bool besideHouse : {true, false})
    for (const float dy : kWaitingHeights)
      for (const float dx : kWaitingSides) {
        part->SetPosition({at.x + dx, at.y + dy, z});
        const engine::Rect r = ScreenRectOfSprite(part);
        const bool inView = r.x >= kScreenMargin && r.y >= kScreenMargin && r.XMax() <= W - kScreenMargin &&
                            r.YMax() <= H - kScreenMargin;
        if (!inView || (besideHouse && Overlaps(house, r))) continue;
        if (std::none_of(controls.begin(), controls.end(), [&](const engine::Rect& c) { return Overlaps(c, r); }))
          return;
      }
  // Nowhere is clear (a tiny screen): it waits in front of the house all the same.
  part->SetPosition({at.x, at.y + kWaitingHeights[0], z});
}

void DialogContainer::PlaceOnHouse(const char* partTag, Vector2 spot) {
  GameObject* part = Tagged(partTag);
  GameObject* wall = Tagged("WallBase");
  if (!part || !wall) return;
  const engine::Vector3 at = wall->Position();
  part->SetPosition({at.x + spot.x, at.y + spot.y, part->Position().z});
}

void DialogContainer::Reflect(engine::Reflector& r) {
  r.Field("lines", lines);
  r.Field("ActorName", ActorName);
  r.Field("portrait", portrait);
  r.Field("choiceList", choiceList);
  r.Field("tutorialCanvas", tutorialCanvas);
  r.Field("imageFinisher", imageFinisher);
  r.Field("oneAction", oneAction);
  r.Field("action", action);
  r.Field("masker", masker);
  r.Field("tutorialBlockers", tutorialBlockers);
  r.Field("punch", punch);
  r.Field("duration", duration);
  r.Field("vibrato", vibrato);
  r.Field("elasticity", elasticity);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::DialogContainer)
