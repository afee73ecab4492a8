// The first-play tutorial's step runner: plays the dialogue, shows who speaks and
// what they say, offers the answers, and at each node carries out the step that
// the dialogue's variables ask for (opening panels, masking the screen, placing the
// parts of the first house). What the child is asked to do is the coach's
// (TutorialCoach), where the bubble goes the placer's (BubblePlacer). At the end it
// records the "tutorial" key and goes back to the main menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/build/FirstPlay.h"
#include "game/build/PartCategories.h"
#include "game/tutorial/BubblePlacer.h"
#include "game/tutorial/DialogInfo.h"
#include "game/tutorial/DialogueController.h"
#include "game/tutorial/TutorialCoach.h"
#include "game/tutorial/TutorialPointer.h"

namespace game {

class TypeOnceUI;
class TobrikFace;

class DialogContainer final : public engine::Component {
  ZV_COMPONENT(DialogContainer)
 public:
  static constexpr const char* kTutorialKey = game::kTutorialKey;
  static constexpr const char* kMainMenu = "MainMenu";
  static constexpr float kMaskSeconds = 0.5f;
  static constexpr float kCanvasFadeSeconds = 0.15f;
  static constexpr float kFinisherSeconds = 0.5f;
  static constexpr float kSampleSeconds = 0.01f;
  /// The pause after a spoken line before Tobrik goes on.
  static constexpr float kBeatSeconds = 0.45f;
  /// The dialogue's step variables, in the order they are tested.
  static constexpr int kStepCount = 16;
  /// A child who does nothing is reminded this long after Tobrik has asked, then again
  /// each `kNextReminderSeconds`, at most `kMostReminders` times for one step.
  static constexpr float kFirstReminderSeconds = 8.f;
  static constexpr float kNextReminderSeconds = 15.f;
  static constexpr int kMostReminders = 3;
  /// A touch that ends without doing what is asked gets its gentle cue this long after,
  /// unless another touch follows (the second tap of a double tap).
  static constexpr float kWrongActionSeconds = 0.45f;
  static constexpr float kCueVolume = 0.4f;
  /// How long after asking for a drag Tobrik holds the part up: the camera comes round first.
  static constexpr float kHoldUpSeconds = 0.8f;

  std::shared_ptr<DialogueController> _ctrl;
  std::shared_ptr<const DialogueGraph> dialogue;
  engine::Ref<engine::ui::Image> portrait;
  engine::Ref<engine::ui::Text> lines;
  engine::Ref<engine::ui::Text> ActorName;
  engine::Ref<engine::GameObject> choiceList;
  const engine::GameObject* choiceTemplate = nullptr;
  engine::Ref<engine::CanvasGroup> tutorialCanvas;
  engine::Ref<engine::ui::Image> imageFinisher;
  bool oneAction = false;
  std::vector<engine::Ref<engine::GameObject>> action;
  std::vector<DialogInfo> _tutorialID;
  engine::Ref<engine::CanvasGroup> masker;
  std::vector<engine::Ref<engine::GameObject>> tutorialBlockers;
  engine::Vector3 punch{0.12f, 0.12f, 0};
  float duration = 0.35f;
  int vibrato = 6;
  float elasticity = 0.6f;
  /// Optional: writes each line once, in time with the voice.
  engine::Ref<TypeOnceUI> typeOnce;
  /// Optional: Tobrik's voice; each line plays "Voice/<dialogue>-<node id>" when there is one.
  engine::Ref<engine::AudioSource> voice;
  /// Optional: the hand that shows what to do, and Tobrik's living face.
  engine::Ref<TutorialPointer> pointer;
  engine::Ref<TobrikFace> face;
  /// Recognises what the child did; handed its controls as the scene is built.
  TutorialCoach coach;
  /// Moves the speech bubble each frame so it never covers what the hand points at.
  BubblePlacer placer;

  static inline engine::Ref<DialogContainer> Instance;

  /// The name of step variable `index` ("boolKey", "boolKey1" ... "boolKey15").
  static std::string StepVariable(int index);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Reflect(engine::Reflector& r) override;

  void SequenceOfTutorials();
  bool DialogBool(const std::string& boolean) const;
  void TutorialList(const DialogInfo& tutorialID);
  void InstantiateTutorialThings(const std::string& _location, const std::string& _go, const std::string& tag,
                                 int _tutorialNo, bool isTemplate, int _layer);
  static void FoundationPlacement(engine::GameObject* foundation, const std::string& type, engine::Vector2 placement);
  void Tween();
  void ClearChoices();
  void DisableTutorial();
  engine::Routine BackToMain();
  engine::Routine Sample();

 private:
  void OnSpeech(const DialogueSpeaker* speaker, const std::string& text);
  void OnChoice(const DialogueSpeaker* speaker, const std::string& text, const std::vector<DialogueChoice>& choices);
  void OnEnded();
  void ShowLine(const DialogueSpeaker* speaker, const std::string& text);
  void RunStep(int step);
  void Row(size_t index);
  void MaskTo(float alpha, float seconds);
  static void PutOn(const char* partTag, const char* anchorTag);
  static std::string StyleOfBase();
  static void PlaceFoundation();
  void Speak(const std::string& text, const std::string& clipName);
  /// Whether a touch at `point` on `hit` may reach it: only the answer, the step's
  /// target and the save's own question take touches while the tutorial shows.
  bool TakesTouch(const engine::GameObject* hit, engine::Vector2 point) const;
  void WatchTheChild();
  void Remind();
  void CueWrongAction();
  void HoldUpThePart();
  bool Shown() const;
  void BeginAction();
  void EndAction();
  static void PlaceOnHouse(const char* partTag, engine::Vector2 spot);
  void SpawnPart(const PartCategory& category, const std::string& name, int row, int layer);

  const DialogueNode* node_ = nullptr;
  float holdLeft_ = 0;    // a spoken line waits this long before the dialogue goes on
  float lastSpoken_ = 0;  // seconds the last line takes to say
  std::vector<engine::Ref<engine::GameObject>> lifted_;  // blockers put aside for the target
  float waited_ = 0;       // seconds the asked action has been waited for since Tobrik asked
  int reminders_ = 0;      // reminders said for this step
  float wrongLeft_ = -1;   // counts down to the cue for a touch that did not do it; < 0: none
  float holdUpLeft_ = -1;  // counts down to holding the part up for a drag; < 0: none
};

}  // namespace game
