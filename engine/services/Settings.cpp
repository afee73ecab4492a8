/*
 * Reads one text value from a JSON settings file, opening and parsing the file again on each call,
 * so nothing is cached. Every failure along the way ends in the caller's fallback.
 */
#include "engine/services/Settings.h"

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "nlohmann/json.hpp"

namespace engine {

std::string Settings::GetString(std::string_view file, std::string_view key, std::string_view fallback) {
  const std::string where = "Settings/" + std::string(file) + ".json";
  auto path = Resources::Resolve("Settings", file, ".json");
  if (!path) return std::string(fallback);
  auto text = FileAccess::ReadAllText(*path);
  if (!text) {
    Log::Error("There is no settings file " + where + "; \"" + std::string(key) + "\" is left empty.");
    return std::string(fallback);
  }
  // Settings files are tiny: anything large is not one.
  auto doc = ParseUntrustedJson(*text, where, 64u << 10, 8);
  if (!doc) return std::string(fallback);
  // A root that is not an object is handled like a missing key. Numbers, booleans and null are not
  // converted to text; they give the fallback too.
  auto it = doc->is_object() ? doc->find(key) : doc->end();
  if (it == doc->end() || !it->is_string()) {
    Log::Error(where + " has no text \"" + std::string(key) + "\"; it is left empty.");
    return std::string(fallback);
  }
  return it->get<std::string>();
}

}  // namespace engine
