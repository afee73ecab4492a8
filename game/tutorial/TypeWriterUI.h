// Types its label out one character at a time, with an optional cursor after the
// last one, and starts over again and again while enabled; the full text comes
// back when it is disabled.
// No scene places it (Tobrik's lines are written once, by TypeOnceUI); only its
// tests make one.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class TypeWriterUI final : public engine::Component {
  ZV_COMPONENT(TypeWriterUI)
 public:
  engine::Ref<engine::ui::Text> _targetText;
  /// The full text found when enabled; put back when disabled.
  std::string pastText;
  /// The text being typed.
  std::string writer;
  /// Seconds of pause before each cycle.
  float delayBeforeStart = 0;
  /// Seconds of pause after each typed character.
  float timeBtwChars = 0.1f;
  /// Cursor shown after the last typed character; may be longer than one character.
  std::string leadingChar;
  /// Shows the cursor during the pause before a cycle.
  bool leadingCharBeforeDelay = false;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(engine::Reflector& r) override;

 private:
  engine::Routine TypeWriterTMP();
};

}  // namespace game
