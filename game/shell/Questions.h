// One grown-up quiz entry and the question sets kept in assets/Quiz/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct Questions {
  std::string Query;
  std::string CorrectAnswer;
  std::string Answer2;
  std::string Answer3;
  std::string Answer4;

  bool operator==(const Questions&) const = default;
};

/// Reads the question set assets/Quiz/<name>.json: {"questions": [{"query", "correctAnswer",
/// "wrongAnswers": [three texts]}]}. An entry with a missing, empty or repeated text is
/// skipped with one log line; an unreadable file gives no questions (and one line).
std::vector<Questions> LoadQuizQuestions(std::string_view name);
/// The same from text already read, `context` naming it in log lines.
std::vector<Questions> ParseQuizQuestions(std::string_view text, std::string_view context);

}  // namespace game
