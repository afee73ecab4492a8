#include "engine/core/Prefs.h"

#include <cmath>
#include <filesystem>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "nlohmann/json.hpp"

namespace engine {
namespace {

constexpr const char* kFileName = "prefs.json";

struct Store {
  std::map<std::string, Prefs::Value> values;
  std::string folder;
  bool dirty = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

void Touch() { TheStore().dirty = true; }

void SetBad(const std::string& path, const std::string& why) {
  const std::string bad = path + ".bad";
  std::error_code ec;
  std::filesystem::rename(path, bad, ec);
  Log::Error("The preference file " + path + " " + why + "; starting with empty preferences (the file is kept as " +
             bad + ").");
}

}  // namespace

int Prefs::GetInt(const std::string& key, int fallback) {
  auto& v = TheStore().values;
  auto it = v.find(key);
  if (it == v.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) {
  auto& v = TheStore().values;
  auto it = v.find(key);
  if (it == v.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
  auto& v = TheStore().values;
  auto it = v.find(key);
  if (it == v.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

void Prefs::SetInt(const std::string& key, int value) {
  TheStore().values[key] = value;
  Touch();
}

void Prefs::SetFloat(const std::string& key, float value) {
  // NaN and infinities have no JSON form; keep the store readable.
  if (!std::isfinite(value)) {
    Log::Error("The preference " + key + " was given a value that is not a number; it is left as it was.");
    return;
  }
  TheStore().values[key] = value;
  Touch();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  TheStore().values[key] = value;
  Touch();
}

bool Prefs::HasKey(const std::string& key) { return TheStore().values.contains(key); }

void Prefs::DeleteKey(const std::string& key) {
  if (TheStore().values.erase(key)) Touch();
}

void Prefs::DeleteAll() {
  TheStore().values.clear();
  Touch();
}

const std::map<std::string, Prefs::Value>& Prefs::All() { return TheStore().values; }

std::string Prefs::FilePath() { return TheStore().folder + "/" + kFileName; }

void Prefs::Open(const std::string& folder) {
  Store& s = TheStore();
  s.values.clear();
  s.folder = folder;
  s.dirty = false;
  const std::string path = FilePath();
  if (!FileAccess::Exists(path)) return;
  auto text = FileAccess::ReadAllText(path);
  if (!text) return SetBad(path, "cannot be read");
  auto doc = ParseUntrustedJson(*text, path, 1u << 20, 8);
  if (!doc || !doc->is_object()) return SetBad(path, "is damaged");
  // {"key": {"int": 1}} | {"float": 0.5} | {"string": "x"}; all or nothing.
  std::map<std::string, Prefs::Value> values;
  for (auto& [key, entry] : doc->items()) {
    if (!entry.is_object() || entry.size() != 1) return SetBad(path, "is damaged");
    const auto it = entry.begin();
    const std::string type = it.key();
    const auto& value = it.value();
    if (type == "int" && value.is_number_integer())
      values[key] = value.get<int>();
    else if (type == "float" && value.is_number())
      values[key] = value.get<float>();
    else if (type == "string" && value.is_string())
      values[key] = value.get<std::string>();
    else
      return SetBad(path, "is damaged");
  }
  s.values = std::move(values);
}

bool Prefs::Save() {
  Store& s = TheStore();
  if (!s.dirty || s.folder.empty()) return true;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : s.values) {
    if (auto* i = std::get_if<int>(&value))
      doc[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&value))
      doc[key] = {{"float", *f}};
    else
      doc[key] = {{"string", std::get<std::string>(value)}};
  }
  if (!FileAccess::ReplaceCrashSafe(FilePath(), doc.dump(2) + "\n")) return false;
  s.dirty = false;
  return true;
}

void Prefs::Close() {
  Save();
  Store& s = TheStore();
  s.values.clear();
  s.folder.clear();
  s.dirty = false;
}

}  // namespace engine
