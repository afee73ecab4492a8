// The grown-ups' quiz that stands in front of every panel carrying a PGP_check:
// a few right answers in a row let the panel through, and a grown-up may switch
// the quiz off for the session or, stored in "parentalGateAgree", for good.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Event.h"
#include "game/shell/Questions.h"

namespace engine {
class AudioClip;
class AudioSource;
namespace ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace game {

class PGP_check;
class PGP_CheckIcon;

class ParentalGatePro final : public engine::Component {
  ZV_COMPONENT(ParentalGatePro)
 public:
  static constexpr const char* kAgreeKey = "parentalGateAgree";
  static constexpr engine::Color kUnearnedColor{0.1f, 0.1f, 0.1f, 0.1f};
  static constexpr engine::Color kEarnedColor{1, 1, 1, 1};

  static inline engine::Ref<ParentalGatePro> instance;
  engine::Ref<engine::ui::Text> questionTXT;
  engine::Ref<engine::GameObject> rightAnswersParent;
  engine::Ref<engine::GameObject> rightAnswerTemplate;
  engine::Ref<engine::GameObject> failPanel;
  engine::Ref<engine::GameObject> allRightPanel;
  std::array<engine::Ref<engine::ui::Text>, 4> answerTXT;
  std::vector<Questions> tmpQuestions;
  static inline Questions actualQuest;
  bool parentalGateAgree = false;
  std::vector<engine::Ref<engine::ui::Image>> rightAnswerIcons;
  static inline engine::Ref<PGP_check> pgp_Check;
  engine::Ref<engine::ui::Toggle> disableInSession;
  engine::Ref<engine::ui::Toggle> disableForever;
  std::shared_ptr<const engine::AudioClip> helpSound;
  engine::Ref<engine::ui::Button> helpSoundButton;
  engine::Ref<engine::AudioSource> helpAudioSource;
  int questN = 0;
  int RightQuestionsToAgree = 3;
  std::vector<Questions> QuestionList;
  static inline std::vector<engine::Ref<PGP_CheckIcon>> CheckIcons;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(engine::Reflector& r) override;

  void Open(PGP_check* check);
  /// id 0 is the right answer.
  void CheckAnswer(int id);
  void Continue();
  void ActivateGate();
  void PlayHelpSound();
  /// Detaches the help button's handler.
  void Destroy();
  void NewQuest();
  Questions GetRandomQuest();
  std::vector<Questions>& CloneList();
  /// Finds the gate (hidden ones too) and registers the state icons it meets.
  static ParentalGatePro* FindParentalGatePro();
  /// The current gate: `instance`, looked up again when its object is gone.
  static ParentalGatePro* Current();

  /// The button that shows the right answer; it moves to a new place with every question.
  engine::GameObject* CorrectAnswerButton() const { return correctButton_.Get(); }
  /// The stored choice is 1: the gate is off on this device.
  static bool OffForGood();

 private:
  bool IconsConfigured() const { return rightAnswersParent && rightAnswerTemplate; }
  void DimIcons();
  void LightIcon(int index);
  static void RefreshIcons();
  engine::GameObject* AnswerGrid() const;

  engine::Ref<engine::GameObject> correctButton_;
  engine::Event<>::Handle helpHandle_ = 0;
};

}  // namespace game
