/*
 * Types a label's own text in an endless loop, run by a routine that lives from enable to disable.
 * OnEnable saves the text both for typing and for putting back, then empties the label; OnDisable
 * stops the routine before it restores the text.
 */
#include "game/tutorial/TypeWriterUI.h"

#include <vector>

#include "engine/core/Reflect.h"

namespace game {
namespace {

// A character is one whole UTF-8 sequence, so a label never shows half a letter.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of the sequence; a stray continuation byte counts as one
    // character.
    if (lead >= 0xF0) n = 4;
    else if (lead >= 0xE0) n = 3;
    else if (lead >= 0xC0) n = 2;
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

void RemoveLast(std::string& text, size_t count) {
  for (size_t k = 0; k < count && !text.empty(); ++k) {
    // Steps back over continuation bytes to the lead byte, so the whole character goes.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
  }
}

}  // namespace

void TypeWriterUI::OnEnable() {
  pastText = _targetText ? _targetText->text : std::string();
  if (!_targetText) return;
  writer = _targetText->text;
  _targetText->text.clear();
  StartRoutine(TypeWriterTMP());
}

void TypeWriterUI::OnDisable() {
  // Deactivation has already stopped the routine; stop it too when only this component is switched off.
  StopAllRoutines();
  if (_targetText) _targetText->text = pastText;
}

engine::Routine TypeWriterUI::TypeWriterTMP() {
  const std::vector<std::string> characters = Characters(writer);
  const size_t cursor = Characters(leadingChar).size();
  for (;;) {
    if (!_targetText) co_return;
    _targetText->text = leadingCharBeforeDelay ? leadingChar : std::string();
    co_await engine::WaitForSeconds{delayBeforeStart};
    for (const std::string& c : characters) {
      // The label may vanish during a wait, so it is checked again after each one.
      if (!_targetText) co_return;
      std::string& text = _targetText->text;
      // The old cursor comes off before the next character goes on: with "_" the label reads "a_",
      // then "ab_". It is empty here only when no cursor has been shown yet.
      if (!text.empty()) RemoveLast(text, cursor);
      text += c;
      text += leadingChar;
      co_await engine::WaitForSeconds{timeBtwChars};
    }
    if (!_targetText) co_return;
    if (cursor > 0) RemoveLast(_targetText->text, cursor);
  }
}

void TypeWriterUI::Reflect(engine::Reflector& r) {
  r.Field("_targetText", _targetText);
  r.Field("pastText", pastText);
  r.Field("writer", writer);
  r.Field("delayBeforeStart", delayBeforeStart);
  r.Field("timeBtwChars", timeBtwChars);
  r.Field("leadingChar", leadingChar);
  r.Field("leadingCharBeforeDelay", leadingCharBeforeDelay);
}

}  // namespace game

ZV_REGISTER_COMPONENT(game::TypeWriterUI)
