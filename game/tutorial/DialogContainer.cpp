#include "game/tutorial/DialogContainer.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "game/build/HouseEnum.h"
#include "game/build/PartFactory.h"
#include "game/manipulation/Feedback.h"
#include "game/persistence/SaveBuilding.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/SoundManager.h"
#include "game/tutorial/ChoiceButton.h"
#include "game/tutorial/ScreenRects.h"
#include "game/tutorial/TobrikFace.h"
#include "game/tutorial/TypeOnceUI.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;

// Positions in these two lists index kFoundationPlaces, row by style and column by material. The
// words are also searched for inside part names, so both order and spelling matter.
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

GameObject* Tagged(const char* tag) { return engine::World::Current().FindWithTag(tag); }
GameObject* Tagged(const std::string& tag) { return engine::World::Current().FindWithTag(tag); }

}  // namespace

// Step 0 has no number, so the names run boolKey, boolKey1, boolKey2. They have to match the
// variables the dialogue sets.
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
    if (self->coach.Asking()) self->EndAction();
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
  if (!TutorialDone()) {
    // While Tobrik leads, the controls he does not point at let touches go by.
    engine::ui::EventSystem::EnsureExists();
    if (auto* events = engine::ui::EventSystem::Current()) {
      engine::Ref<DialogContainer> self(this);
      events->touchFilter = [self](const GameObject* hit, Vector2 point) { return !self || self->TakesTouch(hit, point); };
    }
    // Tobrik leads the save too: his bubble, and the answer in it, lie over the save panel.
    if (GameObject* overlay = tutorialCanvas ? tutorialCanvas->Owner() : nullptr)
      for (const auto& [name, control] : coach.controls.named)
        if (name == "Save Panel" && control && control->Parent() == overlay->Parent() &&
            control->SiblingIndex() > overlay->SiblingIndex())
          overlay->SetSiblingIndex(control->SiblingIndex());
    return;
  }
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
  if (coach.Asking() && coach.Done()) {
    EndAction();
    if (face) face->Nod();
    _ctrl->SelectChoice(0);
    return;
  }
  if (holdUpLeft_ >= 0 && (holdUpLeft_ -= engine::Time::deltaTime) < 0) HoldUpThePart();
  WatchTheChild();
}

void DialogContainer::HoldUpThePart() {
  if (!node_ || node_->action.kind != DialogueAction::Kind::Drag) return;
  const DialogueAction& a = node_->action;
  if (GameObject* part = Tagged(a.tag); part && part->Parent() && part->Parent()->tag != a.onto)
    if (GameObject* anchor = Tagged(a.onto)) placer.PlaceInView(part, anchor);
}

bool DialogContainer::TakesTouch(const GameObject* hit, Vector2 point) const {
  if (!Shown() || !hit) return true;
  if (choiceList && (hit == choiceList.Get() || hit->IsDescendantOf(choiceList.Get()))) return true;
  // The save's question (replace the house in that slot?) is the child's own to answer.
  if (const SaveBuilding* saver = coach.controls.saver.Get())
    if (saver->info && saver->info->ActiveInHierarchy() && hit->IsDescendantOf(saver->info.Get())) return true;
  // The control pointed at, and only where it shows: not another one lying over it.
  const TutorialCoach::Target target = coach.Where();
  return target.shown && target.element && (hit == target.element || hit->IsDescendantOf(target.element)) &&
         target.from.Grown(2).Contains(point);
}

void DialogContainer::WatchTheChild() {
  if (!coach.Asking() || !Shown()) return;
  const float dt = engine::Time::deltaTime;
  // Doing nothing: Tobrik's hand grows and he asks again, a few times at most.
  waited_ += dt;
  const float due = kFirstReminderSeconds + static_cast<float>(reminders_) * kNextReminderSeconds;
  if (reminders_ < kMostReminders && waited_ >= due) Remind();
  // Doing something else: a touch that ends and is not followed by another gets a gentle cue.
  for (const engine::Touch& t : engine::Input::Touches()) {
    if (t.phase == engine::TouchPhase::Began) wrongLeft_ = -1;
    if (t.phase == engine::TouchPhase::Ended) wrongLeft_ = kWrongActionSeconds;
  }
  if (wrongLeft_ >= 0) {
    wrongLeft_ -= dt;
    if (wrongLeft_ < 0) CueWrongAction();
  }
}

void DialogContainer::Remind() {
  ++reminders_;
  if (pointer) pointer->Grow();
  if (!node_) return;
  // His reminder is a short line of its own; a step without one hears its line again.
  const bool own = !node_->remind.empty();
  const std::string& text = own ? node_->remind : node_->text;
  if (lines) lines->text = text;
  Speak(text, node_->id + (own ? "-remind" : ""));
}

void DialogContainer::CueWrongAction() {
  if (SoundManager::Instance) SoundManager::Instance->NoSound(kCueVolume);
  // The hand goes back to the target and shows it from the start.
  if (pointer) pointer->Restart();
}

void DialogContainer::LateUpdate() {
  // While Tobrik is still lifting the part into view the hand waits.
  const TutorialCoach::Target target = holdUpLeft_ >= 0 ? TutorialCoach::Target{} : coach.Where();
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
        veil->cutOutScreenRect = target.from.Union(target.to);
      } else if (auto* scroll = engine::World::Current().FindWithTag("MainScroll")) {
        veil->cutOutTarget = scroll->GetComponent<engine::RectTransform>();
      }
    }
  // A blocker never keeps the child from the very control the hand points at.
  for (auto& blocker : tutorialBlockers) {
    if (!blocker || !target.shown) continue;
    if (blocker->ActiveSelf() && ElementScreenRect(blocker.Get()).Overlaps(target.from.Grown(-2))) {
      blocker->SetActive(false);
      lifted_.push_back(blocker);
    }
  }
  placer.PlaceBubble(target);
}

void DialogContainer::ShowLine(const DialogueSpeaker* speaker, const std::string& text) {
  if (ActorName) ActorName->text = speaker ? speaker->name : std::string();
  if (portrait && speaker && !speaker->portrait.empty()) portrait->SetSprite(speaker->portrait);
  if (lines) lines->text = text;
  Speak(text, node_ ? node_->id : std::string());
}

void DialogContainer::Speak(const std::string& text, const std::string& clipName) {
  std::shared_ptr<const engine::AudioClip> clip;
  if (dialogue && !clipName.empty() && !dialogue->stem.empty() && Shown())
    clip = engine::AudioClip::Load("Voice/" + dialogue->stem + "-" + clipName);
  const float spoken = clip ? clip->Length() : 0;
  if (voice) {
    voice->Stop();
    if (clip) {
      voice->clip = clip;
      voice->Play();  // the voice's source holds the music down while he speaks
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
  // Set after ShowLine, because Speak clears the hold. A three-second voice keeps the line up for
  // three seconds plus the beat.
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
    engine::Ref<DialogContainer> self(this);
    button->clickEvent.AddListener([ctrl, self](int index) {
      // At a step that keeps the house the answer saves it just as the hand's action would.
      if (self && self->coach.AnswerForChild()) return;
      if (auto c = ctrl.lock()) c->SelectChoice(index);
    });
  }
}

// In the main menu itself there is nothing to return to, and an ending there does not store the
// tutorial as finished.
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
  // An earlier fade would go on writing its own alpha and overrule the new value, so it is stopped
  // first, also when the change is immediate.
  engine::KillTweensOf(masker.Get());
  if (seconds <= 0) masker->alpha = alpha;
  else engine::TweenFade(masker.Get(), alpha, seconds);
}

void DialogContainer::SequenceOfTutorials() {
  // In this mode the component is limited to a single job: switching on the first action object
  // when step 0 is due. None of the steps below run.
  if (oneAction) {
    if (DialogBool(StepVariable(0)) && !action.empty() && action[0]) action[0]->SetActive(true);
    return;
  }
  MaskTo(0, 0);
  // The lowest step whose variable is true wins. With boolKey and boolKey3 both true, step 0 runs
  // and step 3 does not, so the dialogue has to clear a variable when it moves on.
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
      SpawnPart(parts::kBase, "Bungalow Base", 0, 0);
      Row(1);
      break;
    case 2:
      if (const std::string style = StyleOfBase(); !style.empty())
        SpawnPart(parts::kRoof, style + "_Roof_Metal", 1, 2);
      Row(1);
      MaskTo(0, kMaskSeconds);
      break;
    case 3:
      PutOn(parts::kRoof.tag, parts::kRoof.anchorTag);
      break;
    case 4:
      Row(2);
      MaskTo(1, kMaskSeconds);
      break;
    case 5:
      if (const std::string style = StyleOfBase(); !style.empty())
        SpawnPart(parts::kWall, style + "_Plain_Zorvanta_20221003", 1, 0);
      MaskTo(0, kMaskSeconds);
      break;
    case 6:
      PutOn(parts::kWall.tag, parts::kWall.anchorTag);
      break;
    case 7:
      Row(3);
      MaskTo(1, kMaskSeconds);
      break;
    case 8:
      if (const std::string style = StyleOfBase(); !style.empty())
        SpawnPart(parts::kFoundation, style + "_Sidings_Cobblestone", 1, 1);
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
      SpawnPart(parts::kDoor, "Door_Rectangle_Plain_1", 0, 0);
      // The door goes on the wall where the house has room for it, not at the base's foot.
      PlaceOnHouse(parts::kDoor.tag, kDoorSpot);
      MaskTo(0, kMaskSeconds);
      break;
    case 13:
      PlaceOnHouse(parts::kWindow.tag, kWindowSpot);
      Row(6);
      break;
    default:  // 12, 14 and 15 open the last panels, rows 5, 7 and 8
      Row(static_cast<size_t>(step - 7));
      break;
  }
}

std::string DialogContainer::StyleOfBase() {
  GameObject* base = Tagged(parts::kBase.tag);
  if (!base) return {};
  auto* house = base->GetComponentInParent<HouseEnum>();
  if (!house) return {};
  return std::string(HouseTypeName(house->type).value_or(""));
}

void DialogContainer::PutOn(const char* partTag, const char* anchorTag) {
  GameObject* part = Tagged(partTag);
  GameObject* anchor = Tagged(anchorTag);
  if (!part || !anchor) return;
  // False when the part already sits on its anchor, for instance because the child put it there;
  // the position is still squared up, but without a second sound and bounce.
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
  GameObject* foundation = Tagged(parts::kFoundation.tag);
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
  GameObject* building = Tagged(kBuildingTag);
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
        part = PartFactory::FromTemplate(*original, info._vector);
    } else if (info._go) {
      part = PartFactory::FromPicture(*info._go, engine::Sprite::Load(_location + "/" + _go), info._vector);
      if (auto* renderer = part->GetComponent<engine::SpriteRenderer>()) renderer->sortingOrder = _layer;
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

void DialogContainer::SpawnPart(const PartCategory& category, const std::string& name, int row, int layer) {
  InstantiateTutorialThings(category.folder, name, category.tag, row, !category.isSprite, layer);
}

void DialogContainer::Tween() {
  if (portrait) engine::PunchScale(portrait->Owner(), punch, duration, vibrato, elasticity);
}

void DialogContainer::ClearChoices() {
  if (!choiceList) return;
  // Destroyed buttons stay in the list until the frame ends, so the loop is not disturbed, and new
  // buttons may be added right after it.
  for (const auto& child : choiceList->Children()) GameObject::Destroy(child.get());
}

void DialogContainer::DisableTutorial() {
  if (tutorialCanvas) engine::TweenFade(tutorialCanvas.Get(), 0, kCanvasFadeSeconds);
}

engine::Routine DialogContainer::BackToMain() {
  DisableTutorial();
  if (imageFinisher) {
    engine::TweenFade(imageFinisher.Get(), 1, kFinisherSeconds);
    // Lets the picture catch taps while it fades in, so nothing behind it can be pressed on the
    // way out.
    imageFinisher->raycastTarget = true;
  }
  // Stored and saved before the wait, so closing the game during the fade does not bring the
  // tutorial back.
  engine::Prefs::SetInt(kTutorialKey, 1);
  engine::Prefs::Save();
  co_await engine::WaitForSeconds{kFinisherSeconds};
  if (SceneLoader::Instance) SceneLoader::Instance->LoadScene(kMainMenu);
  else engine::Log::Info("There is no scene loader; the tutorial stays in this scene.");
}

engine::Routine DialogContainer::Sample() {
  if (!masker || !masker->Owner()->Child(0)) co_return;
  // Held as a Ref because the object may be gone when the wait ends, which the test after it
  // checks.
  engine::Ref<GameObject> cutOut(masker->Owner()->Child(0));
  cutOut->SetActive(false);
  co_await engine::WaitForSeconds{kSampleSeconds};
  if (cutOut) cutOut->SetActive(true);
}

bool DialogContainer::Shown() const {
  // After the first play the dialogue is unseen from its first line on, which it
  // reaches before Start hides the canvas: it must not speak or duck the music then.
  if (TutorialDone()) return false;
  return !tutorialCanvas || tutorialCanvas->Owner()->ActiveInHierarchy();
}

void DialogContainer::BeginAction() {
  // Once the first play is over the dialogue runs unseen: it asks for nothing then.
  if (!node_ || node_->action.kind == DialogueAction::Kind::None || !Shown()) {
    coach.End();
    return;
  }
  const DialogueAction& a = node_->action;
  coach.Begin(a);
  // The waiting is counted from when Tobrik has finished asking.
  waited_ = -lastSpoken_;
  reminders_ = 0;
  wrongLeft_ = -1;
  // Tobrik holds the part up in view, over its place, for the child to slide down, once
  // the camera has come round to the house with the panels closed.
  holdUpLeft_ = a.kind == DialogueAction::Kind::Drag ? kHoldUpSeconds : -1;
  MaskTo(1, kMaskSeconds);
}

void DialogContainer::EndAction() {
  coach.End();
  wrongLeft_ = -1;
  holdUpLeft_ = -1;
  if (pointer) pointer->Hide();
  for (auto& blocker : lifted_)
    if (blocker) blocker->SetActive(true);
  lifted_.clear();
  MaskTo(0, kMaskSeconds * 0.5f);
}

void DialogContainer::PlaceOnHouse(const char* partTag, Vector2 spot) {
  GameObject* part = Tagged(partTag);
  GameObject* wall = Tagged(parts::kWall.anchorTag);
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
