// Writes a label's text out once, letter by letter over a given time (Tobrik's
// line, in time with his voice), then leaves the whole text standing.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class TypeOnceUI final : public engine::Component {
  ZV_COMPONENT(TypeOnceUI)
 public:
  /// Letters per second when no time is given.
  static constexpr float kDefaultLettersPerSecond = 22.f;

  engine::Ref<engine::ui::Text> _targetText;

  /// Starts writing `text` so that its last letter shows after `seconds`
  /// (0: at the default pace). The label is emptied at once.
  void Type(const std::string& text, float seconds = 0);
  /// Shows the whole text now.
  void Finish();
  bool IsTyping() const { return typing_; }
  const std::string& FullText() const { return full_; }

  void Update() override;
  void OnDisable() override { Finish(); }
  void Reflect(engine::Reflector& r) override;

 private:
  void Show(size_t letters);

  std::string full_;
  size_t letterCount_ = 0;
  float seconds_ = 0;
  float elapsed_ = 0;
  bool typing_ = false;
};

}  // namespace game
