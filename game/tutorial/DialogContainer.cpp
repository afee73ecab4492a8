#include "game/tutorial/DialogContainer.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/build/HouseEnum.h"
#include "game/shell/SceneLoader.h"
#include "game/tutorial/ChoiceButton.h"
#include "game/tutorial/TypeWriterUI.h"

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

GameObject* Tagged(const char* tag) { return engine::World::Current().FindWithTag(tag); }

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
  _ctrl->onNodeEntered.AddListener([self](const DialogueNode&) {
    if (self) self->SequenceOfTutorials();
  });
  _ctrl->onEnded.AddListener([self] {
    if (self) self->OnEnded();
  });
  if (!dialogue) engine::Log::Info("The tutorial has no dialogue to play.");
  _ctrl->Play(dialogue);
}

void DialogContainer::Start() {
  if (!engine::Prefs::HasKey(kTutorialKey)) return;
  for (auto& blocker : tutorialBlockers)
    if (blocker) blocker->SetActive(false);
  if (tutorialCanvas) tutorialCanvas->Owner()->SetActive(false);
}

void DialogContainer::Update() {
  if (_ctrl) _ctrl->Tick(engine::Time::deltaTime);
}

void DialogContainer::ShowLine(const DialogueSpeaker* speaker, const std::string& text) {
  if (ActorName) ActorName->text = speaker ? speaker->name : std::string();
  if (portrait && speaker && !speaker->portrait.empty()) portrait->SetSprite(speaker->portrait);
  // The typewriter keeps the text it found when enabled, so it is restarted around the new line.
  TypeWriterUI* writer = typeWriter.Get();
  const bool typing = writer && writer->IsActiveAndEnabled();
  if (typing) writer->SetEnabled(false);
  if (lines) lines->text = text;
  if (typing) writer->SetEnabled(true);
}

void DialogContainer::OnSpeech(const DialogueSpeaker* speaker, const std::string& text) {
  ClearChoices();
  ShowLine(speaker, text);
  _ctrl->Next();
}

void DialogContainer::OnChoice(const DialogueSpeaker* speaker, const std::string& text,
                               const std::vector<DialogueChoice>& choices) {
  ClearChoices();
  ShowLine(speaker, text);
  Tween();
  if (!choiceTemplate || !choiceList) return;
  std::weak_ptr<DialogueController> ctrl = _ctrl;
  for (const DialogueChoice& choice : choices) {
    GameObject* copy = GameObject::Instantiate(*choiceTemplate, choiceList.Get());
    auto* button = copy->GetComponent<ChoiceButton>();
    if (!button) continue;
    if (button->title) button->title->text = choice.text;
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
      MaskTo(0, kMaskSeconds);
      break;
    default:  // 12 to 15 open the last panels, rows 5 to 8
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
  part->SetParent(anchor, true);
  part->localPosition = {0, 0, 0};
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
