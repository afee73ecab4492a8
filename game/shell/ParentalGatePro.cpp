/*
 * Guards grown-ups' panels with a short quiz. Open remembers the guarded panel and activates the
 * gate, whose OnEnable either closes it at once or asks a first question; CheckAnswer then counts
 * right answers, and Continue closes the gate and shows the panel if the quiz was passed. The
 * result travels in parentalGateAgree, which is read whenever the gate is deactivated, so it must
 * be settled before that. A choice to switch the gate off for good is kept in Prefs under
 * kAgreeKey, while the session choice lives only in its toggle.
 */
#include "game/shell/ParentalGatePro.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/shell/PGP_CheckIcon.h"
#include "game/shell/PGP_check.h"

namespace game {

using engine::GameObject;
using engine::Log;
using engine::Prefs;

namespace {

void Show(const engine::Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

bool IsOn(const engine::Ref<engine::ui::Toggle>& t) { return t && t->IsOn(); }

void SwitchOff(const engine::Ref<engine::ui::Toggle>& t) {
  if (t) t->SetIsOn(false);
}

// True while no lasting choice to skip the gate is stored: a key never written and a stored 0
// count alike.
bool StoredAbsentOrZero() { return !Prefs::HasKey(ParentalGatePro::kAgreeKey) || Prefs::GetInt(ParentalGatePro::kAgreeKey) == 0; }

}  // namespace

bool ParentalGatePro::OffForGood() { return Prefs::GetInt(kAgreeKey) == 1; }

// Searches the world again when the remembered gate is gone or its object is being destroyed, so a
// gate left from a closing scene is not handed out. The result is null when no gate is found.
ParentalGatePro* ParentalGatePro::Current() {
  if (!instance || instance->Owner()->IsDestroying()) instance = FindParentalGatePro();
  return instance.Get();
}

void ParentalGatePro::Reflect(engine::Reflector& r) {
  r.Field("questionTXT", questionTXT);
  r.Field("rightAnswersParent", rightAnswersParent);
  r.Field("rightAnswerTemplate", rightAnswerTemplate);
  r.Field("failPanel", failPanel);
  r.Field("allRightPanel", allRightPanel);
  r.Field("parentalGateAgree", parentalGateAgree);
  r.Field("disableInSession", disableInSession);
  r.Field("disableForever", disableForever);
  r.Field("helpSoundButton", helpSoundButton);
  r.Field("helpAudioSource", helpAudioSource);
  r.Field("questN", questN);
  r.Field("RightQuestionsToAgree", RightQuestionsToAgree);
}

GameObject* ParentalGatePro::AnswerGrid() const {
  auto* grid = Owner()->GetComponentInChildren<engine::ui::GridLayoutGroup>(true);
  return grid ? grid->Owner() : nullptr;
}

void ParentalGatePro::Awake() {
  instance = this;
  if (QuestionList.empty()) {
    // With nothing to ask, every check passes.
    Owner()->SetActive(false);
    parentalGateAgree = true;
    return;
  }
  // The lower bound comes first and the list is not empty here, so the number ends between 1 and
  // the list's size. With three questions, a setting of 0 becomes 1 and a setting of 5 becomes 3.
  RightQuestionsToAgree = std::max(1, RightQuestionsToAgree);
  if (RightQuestionsToAgree > static_cast<int>(QuestionList.size())) {
    RightQuestionsToAgree = static_cast<int>(QuestionList.size());
    Log::Info("<color=#FFFFFF>Number of questions reduced to: </color>" + std::to_string(RightQuestionsToAgree));
  }
  // The buttons must be read before NewQuest first moves one: child 0 is taken as the right
  // answer's button, and answerTXT[0] as its text. Both references then follow the button wherever
  // it is placed in the grid.
  if (GameObject* grid = AnswerGrid()) {
    for (size_t i = 0; i < answerTXT.size(); ++i)
      if (GameObject* child = grid->Child(i)) answerTXT[i] = child->GetComponentInChildren<engine::ui::Text>(true);
    correctButton_ = grid->Child(0);
  }
  if (IconsConfigured()) {
    for (size_t i = 0; i < rightAnswersParent->ChildCount(); ++i) GameObject::Destroy(rightAnswersParent->Child(i));
    rightAnswerIcons.clear();
    for (int i = 0; i < RightQuestionsToAgree; ++i) {
      GameObject* copy = GameObject::Instantiate(*rightAnswerTemplate, rightAnswersParent.Get());
      copy->SetActive(true);
      auto* image = copy->GetComponent<engine::ui::Image>();
      if (image) image->color = kUnearnedColor;
      // A copy without an Image still takes an entry, so an icon's index stays equal to the number
      // of its question.
      rightAnswerIcons.emplace_back(image);
    }
  }
  if (helpSoundButton) {
    // The listener holds a Ref rather than a bare pointer, so a press after the gate has gone does
    // nothing.
    engine::Ref<ParentalGatePro> self(this);
    helpHandle_ = helpSoundButton->onClick.AddListener([self] {
      if (self) self->PlayHelpSound();
    });
    if (!helpAudioSource) {
      helpAudioSource = Owner()->AddComponent<engine::AudioSource>();
      helpAudioSource->playOnAwake = false;
    }
    helpAudioSource->loop = false;
    // The spoken help is heard over the music, like Tobrik.
    helpAudioSource->holdsMusic = true;
  }
}

void ParentalGatePro::OnEnable() {
  if (QuestionList.empty()) {
    // Set before the object is switched off, because OnDisable passes this flag on to the guarded
    // panel.
    parentalGateAgree = true;
    Owner()->SetActive(false);
    Continue();
    return;
  }
  if (Prefs::HasKey(kAgreeKey)) {
    if (Prefs::GetInt(kAgreeKey) == 1) {
      parentalGateAgree = true;
      if (disableForever) disableForever->SetIsOn(true);
      Owner()->SetActive(false);
      Log::Info("Check is disabled <color=#AAAA00>permanently</color> by User.");
      Continue();
    }
  } else {
    SwitchOff(disableForever);
    parentalGateAgree = false;
  }
  if (IsOn(disableInSession)) {
    Log::Info("<color=#FF0000>Warning</color>: Check is already passed and disabled in this session!");
    parentalGateAgree = true;
    Owner()->SetActive(false);
    Continue();
  }
  DimIcons();
  if (StoredAbsentOrZero()) {
    if (ParentalGatePro* gate = instance.Get()) {
      SwitchOff(gate->disableForever);
      if (gate->disableInSession && !gate->disableInSession->IsOn()) gate->parentalGateAgree = false;
    }
  }
  // Each opening starts from the full list, so questions drawn in an earlier, abandoned quiz can
  // come up again.
  CloneList();
  Show(failPanel, false);
  Show(allRightPanel, false);
  NewQuest();
}

// Whatever closes the gate, the guarded panel is shown only if the flag says agreed, and the next
// quiz counts from zero.
void ParentalGatePro::OnDisable() {
  if (!rightAnswerIcons.empty()) DimIcons();
  if (pgp_Check) pgp_Check->Owner()->SetActive(parentalGateAgree);
  questN = 0;
}

void ParentalGatePro::DimIcons() {
  if (!IconsConfigured()) return;
  const size_t n = std::min(rightAnswerIcons.size(), static_cast<size_t>(std::max(0, RightQuestionsToAgree)));
  for (size_t i = 0; i < n; ++i)
    if (rightAnswerIcons[i]) rightAnswerIcons[i]->color = kUnearnedColor;
}

void ParentalGatePro::LightIcon(int index) {
  if (!IconsConfigured() || index < 0 || index >= static_cast<int>(rightAnswerIcons.size())) return;
  if (auto& icon = rightAnswerIcons[static_cast<size_t>(index)]) icon->color = kEarnedColor;
}

void ParentalGatePro::NewQuest() {
  actualQuest = GetRandomQuest();
  if (questionTXT) questionTXT->text = actualQuest.Query;
  // The order must match answerTXT, with the right answer first, since CheckAnswer takes id 0 as
  // right. Four texts are listed, so answerTXT may hold no more than four entries.
  const std::string* texts[] = {&actualQuest.CorrectAnswer, &actualQuest.Answer2, &actualQuest.Answer3,
                                &actualQuest.Answer4};
  for (size_t i = 0; i < answerTXT.size(); ++i)
    if (answerTXT[i]) answerTXT[i]->text = *texts[i];
  // The right answer's own button moves, so its place is fresh for every question
  // and cannot be learnt by tapping the same spot.
  if (correctButton_ && correctButton_->Parent()) {
    // With six children in the grid the button still lands among the first four; with three, among
    // those three.
    const int places = std::min<int>(4, static_cast<int>(correctButton_->Parent()->ChildCount()));
    correctButton_->SetSiblingIndex(static_cast<size_t>(engine::Random::Range(0, places)));
  }
}

// Draws without putting back, so a question does not return until the pool runs out and is
// refilled. An empty QuestionList gives a blank question.
Questions ParentalGatePro::GetRandomQuest() {
  if (tmpQuestions.empty()) {
    CloneList();
    questN = 0;
  }
  if (tmpQuestions.empty()) return {};
  const int index = engine::Random::Range(0, static_cast<int>(tmpQuestions.size()));
  Questions picked = tmpQuestions[static_cast<size_t>(index)];
  // The pick was copied above, as erasing destroys the pool's own entry. One match is removed, so
  // a question listed twice can be asked twice.
  tmpQuestions.erase(std::find(tmpQuestions.begin(), tmpQuestions.end(), picked));
  return picked;
}

std::vector<Questions>& ParentalGatePro::CloneList() {
  tmpQuestions.clear();
  tmpQuestions.insert(tmpQuestions.end(), QuestionList.begin(), QuestionList.end());
  return tmpQuestions;
}

// Id 0 is the right answer and any other id is wrong. With three questions to pass, questN 0 and 1
// light icons 0 and 1 and bring a new question; at questN 2 the right answer lights icon 2 and
// passes the quiz. A wrong answer sets the count back to zero but leaves the gate active until
// Continue.
void ParentalGatePro::CheckAnswer(int id) {
  if (id == 0 && questN < RightQuestionsToAgree - 1) {
    LightIcon(questN);
    NewQuest();
    ++questN;
  } else if (id == 0) {
    parentalGateAgree = true;
    Show(failPanel, false);
    Show(allRightPanel, true);
    LightIcon(RightQuestionsToAgree - 1);
    Log::Info("OK! Agree");
  } else {
    parentalGateAgree = false;
    Show(allRightPanel, false);
    Show(failPanel, true);
    questN = 0;
    Log::Info("Wrong Answer... Closing Gate");
  }
}

// Stores the lasting choice, closes the gate and hands the result to the guarded panel. Without a
// disableForever toggle the stored value is left alone.
void ParentalGatePro::Continue() {
  if (disableForever) {
    // A choice for good is taken only from a passed quiz: the toggle sits on the
    // success panel, and a switched-on toggle must never open a failed gate.
    if (disableForever->IsOn() && parentalGateAgree) {
      Prefs::SetInt(kAgreeKey, 1);
    } else {
      if (disableForever->IsOn()) disableForever->SetIsOnWithoutNotify(false);
      Prefs::SetInt(kAgreeKey, 0);
    }
  }
  Log::Info("saving:" + std::to_string(Prefs::GetInt(kAgreeKey)));
  Show(failPanel, false);
  Show(allRightPanel, false);
  Owner()->SetActive(false);
  if (pgp_Check)
    pgp_Check->Owner()->SetActive(parentalGateAgree);
  else
    Log::Info("Chek Complete - <color=#AAAA00>Warning</color>:No Continue Panel");
  // Must follow the panel's activation, which needs the quiz result. A pass with both toggles off
  // shows the panel once, then the flag falls back to false and the next guarded panel asks again.
  parentalGateAgree = IsOn(disableForever) || IsOn(disableInSession) || QuestionList.empty();
  // Refreshed after the flag is settled, so an icon never shows a gate as passed
  // when the next guarded panel will ask again.
  RefreshIcons();
}

// Arms the gate again by undoing both the lasting and the session choice.
void ParentalGatePro::ActivateGate() {
  parentalGateAgree = false;
  Prefs::SetInt(kAgreeKey, 0);
  Log::Info("saving:" + std::to_string(Prefs::GetInt(kAgreeKey)));
  SwitchOff(disableForever);
  SwitchOff(disableInSession);
  RefreshIcons();
}

void ParentalGatePro::RefreshIcons() {
  for (auto& icon : CheckIcons)
    if (icon && !icon->Owner()->IsDestroying()) icon->UpdateState();
}

// A press while the help is being spoken is ignored, so the clip neither restarts nor overlaps
// itself.
void ParentalGatePro::PlayHelpSound() {
  if (!helpAudioSource || helpAudioSource->IsPlaying()) return;
  if (!helpSound) {
    Log::Info("The parental gate has no help clip to play.");
    return;
  }
  helpAudioSource->clip = helpSound;
  helpAudioSource->Play();
}

void ParentalGatePro::Destroy() {
  if (helpSoundButton && helpHandle_) helpSoundButton->onClick.RemoveListener(helpHandle_);
  // Zero stands for no listener, so a second call removes nothing.
  helpHandle_ = 0;
}

void ParentalGatePro::Open(PGP_check* check) {
  ParentalGatePro* gate = instance.Get();
  if (StoredAbsentOrZero() && gate) SwitchOff(gate->disableForever);
  Log::Info("Open Parental Gate");
  if (!check) Log::Info("<color=#AAAA00>Warning</color>:NO Continue Panel to Check");
  // Stored before activation, because OnEnable may close the gate at once and Continue then needs
  // the panel.
  pgp_Check = check;
  Owner()->SetActive(true);
  if (Owner()->ActiveSelf()) {
    if (check) check->Owner()->SetActive(false);
  } else {
    // The gate closed itself at once (nothing to ask): it counts as passed.
    Continue();
  }
}

// Besides finding the gate, this fills CheckIcons, the list RefreshIcons goes through. If several
// gates are loaded, the first one found is used.
ParentalGatePro* ParentalGatePro::FindParentalGatePro() {
  if (!engine::World::HasCurrent()) return nullptr;
  const engine::World& world = engine::World::Current();
  // The scene hierarchy here holds no hidden editor objects, so every loaded one counts.
  for (PGP_CheckIcon* icon : world.FindObjectsOfTypeAll<PGP_CheckIcon>()) CheckIcons.emplace_back(icon);
  auto gates = world.FindObjectsOfTypeAll<ParentalGatePro>();
  return gates.empty() ? nullptr : gates.front();
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::ParentalGatePro)
