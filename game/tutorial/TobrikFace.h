// Brings Tobrik's portrait to life: he blinks now and then, his mouth moves
// while he speaks, and he nods when a step is done.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game {

class TobrikFace final : public engine::Component {
  ZV_COMPONENT(TobrikFace)
 public:
  static constexpr const char* kFace = "UI/Tobrik";
  static constexpr const char* kBlink = "UI/TobrikBlink";
  static constexpr const char* kTalk = "UI/TobrikTalk";
  static constexpr float kBlinkEvery = 3.2f;
  static constexpr float kBlinkSeconds = 0.14f;
  /// How long the mouth stays open or closed while he talks.
  static constexpr float kMouthSeconds = 0.13f;

  engine::Ref<engine::ui::Image> portrait;

  /// Moves the mouth for `seconds`.
  void Talk(float seconds);
  void StopTalking() { talkLeft_ = 0; }
  bool IsTalking() const { return talkLeft_ > 0; }
  /// A happy little nod.
  void Nod();

  void Update() override;

 private:
  const char* shown_ = nullptr;
  float talkLeft_ = 0;
  float clock_ = 0;
  float nodLeft_ = 0;
};

}  // namespace game
