/*
 * Turns quiz JSON into a list of question entries, judging each entry on its own so that one bad
 * question does not cost the whole set. Loading by name finds the file, reads it and hands the
 * text to the parser, so both ways in share the same size limit and checks. Failures come back as
 * an empty or shorter list, so a caller must cope with having no questions.
 */
#include "game/shell/Questions.h"

#include <set>

#include "engine/core/Core.h"
#include "nlohmann/json.hpp"

namespace game {

namespace {

// Quiz files are small; anything bigger is not one of ours.
constexpr size_t kMaxQuizBytes = 256u << 10;
constexpr int kMaxQuizDepth = 8;

// An empty string also gives false, but `out` has been overwritten by then, so the caller has to
// drop the entry.
bool ReadText(const nlohmann::json& entry, const char* key, std::string& out) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return !out.empty();
}

}  // namespace

std::vector<Questions> ParseQuizQuestions(std::string_view text, std::string_view context) {
  std::vector<Questions> out;
  auto document = engine::ParseUntrustedJson(text, context, kMaxQuizBytes, kMaxQuizDepth);
  if (!document) return out;
  // A root that is not an object gives end() here, so the test below covers a wrong root, a
  // missing key and a non-list in one go.
  const auto list = document->is_object() ? document->find("questions") : document->end();
  if (list == document->end() || !list->is_array()) {
    engine::Log::Info(std::string(context) + ": no \"questions\" list; the quiz has no questions.");
    return out;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& entry = (*list)[i];
    Questions q;
    bool ok = entry.is_object() && ReadText(entry, "query", q.Query) &&
              ReadText(entry, "correctAnswer", q.CorrectAnswer);
    if (ok) {
      const auto wrong = entry.find("wrongAnswers");
      ok = wrong != entry.end() && wrong->is_array() && wrong->size() == 3;
      std::string* slots[] = {&q.Answer2, &q.Answer3, &q.Answer4};
      for (size_t w = 0; ok && w < 3; ++w) {
        // The first bad text clears `ok`, which also ends the loop.
        ok = (*wrong)[w].is_string() && !(*wrong)[w].get_ref<const std::string&>().empty();
        if (ok) *slots[w] = (*wrong)[w].get<std::string>();
      }
    }
    // Two equal answers would make one of the buttons right and wrong at once.
    if (ok) ok = std::set<std::string>{q.CorrectAnswer, q.Answer2, q.Answer3, q.Answer4}.size() == 4;
    if (!ok) {
      engine::Log::Info(std::string(context) + ": question " + std::to_string(i) +
                        " needs a query, a right answer and three different wrong answers; skipped.");
      continue;
    }
    out.push_back(std::move(q));
  }
  return out;
}

std::vector<Questions> LoadQuizQuestions(std::string_view name) {
  const auto path = engine::Resources::Resolve("Quiz", name, ".json");
  if (!path) return {};
  const auto text = engine::FileAccess::ReadAllText(*path);
  if (!text) {
    engine::Log::Info("Quiz/" + std::string(name) + ": the question file could not be read.");
    return {};
  }
  return ParseQuizQuestions(*text, "Quiz/" + std::string(name));
}

}  // namespace game
