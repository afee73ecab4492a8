#include "game/tutorial/TypeOnceUI.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace game {
namespace {

// Byte length of the first `letters` UTF-8 letters, so a label never shows half a letter.
size_t BytesOf(const std::string& text, size_t letters) {
  size_t i = 0;
  for (size_t n = 0; n < letters && i < text.size(); ++n) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

size_t LettersIn(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void TypeOnceUI::Type(const std::string& text, float seconds) {
  full_ = text;
  letterCount_ = LettersIn(text);
  seconds_ = seconds > 0 ? seconds : static_cast<float>(letterCount_) / kDefaultLettersPerSecond;
  elapsed_ = 0;
  typing_ = letterCount_ > 0;
  Show(0);
}

void TypeOnceUI::Finish() {
  if (!typing_) return;
  typing_ = false;
  Show(letterCount_);
}

void TypeOnceUI::Update() {
  if (!typing_) return;
  elapsed_ += engine::Time::deltaTime;
  if (elapsed_ >= seconds_) {
    Finish();
    return;
  }
  // The first letter shows at once, the last when the time is up, the rest evenly between.
  const auto shown = 1 + static_cast<size_t>(elapsed_ / seconds_ * static_cast<float>(letterCount_ - 1));
  Show(std::min(shown, letterCount_));
}

void TypeOnceUI::Show(size_t letters) {
  if (_targetText) _targetText->text = full_.substr(0, BytesOf(full_, letters));
}

void TypeOnceUI::Reflect(engine::Reflector& r) { r.Field("_targetText", _targetText); }

}  // namespace game

ZV_REGISTER_COMPONENT(game::TypeOnceUI)
