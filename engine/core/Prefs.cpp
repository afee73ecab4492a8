/*
 * Keeps typed values in one in-memory map and mirrors the whole map to a JSON file. Open comes
 * first, since it sets the folder the file path is built from; while the folder is empty, both
 * save calls do nothing. Setters change only the map and mark it dirty. SaveWhenDue then writes
 * once the spacing and retry rules allow, Save writes without waiting for them, and Close saves
 * before it empties the store.
 */
#include "engine/core/Prefs.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "nlohmann/json.hpp"

namespace engine {
namespace {

constexpr const char* kFileName = "prefs.json";

struct Store {
  std::map<std::string, Prefs::Value> values;
  std::string folder;
  bool dirty = false;
  // Minus infinity makes the time since the last write infinite, so the first change never waits
  // out the one-second gap.
  double lastWriteMs = -std::numeric_limits<double>::infinity();
  bool failing = false;
  // A change made after a failed write lifts the retry pause, though not the one-second gap.
  bool changedSinceFailure = false;
  double retryAtMs = 0;
  double retryPauseMs = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

void Touch() {
  TheStore().dirty = true;
  TheStore().changedSinceFailure = true;
}

void SetBad(const std::string& path, const std::string& why) {
  const std::string bad = path + ".bad";
  std::error_code ec;
  std::filesystem::rename(path, bad, ec);
  Log::Error("The preference file " + path + " " + why + "; starting with empty preferences (the file is kept as " +
             bad + ").");
}

void DropValue(const std::string& path, const std::string& key) {
  Log::Error("The preference \"" + key + "\" in " + path +
             " holds a number out of range; it is dropped, the other preferences are kept.");
}

bool Write(Store& s) {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : s.values) {
    if (auto* i = std::get_if<int>(&value))
      doc[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&value))
      doc[key] = {{"float", *f}};
    else
      doc[key] = {{"string", std::get<std::string>(value)}};
  }
  // A text given on the command line need not be UTF-8; it must not stop the write.
  const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string failure;
  // Set before the attempt, so failed writes are spaced by the one-second gap too.
  s.lastWriteMs = Time::realtimeMs;
  if (!FileAccess::ReplaceCrashSafe(Prefs::FilePath(), text, &failure)) {
    // Said once: a full disk or a read-only folder stays so for a while.
    if (!s.failing) Log::Error(failure + " The preferences are kept and written when next changed.");
    // The pause doubles with each failure in a row: 2000, 4000, 8000, 16000, 32000, then 60000 ms,
    // where it stays. A success clears `failing`, so the next failure starts at 2000 again.
    s.retryPauseMs = s.failing ? std::min(s.retryPauseMs * 2, Prefs::kLongestRetryMs) : Prefs::kFirstRetryMs;
    s.failing = true;
    s.changedSinceFailure = false;
    s.retryAtMs = Time::realtimeMs + s.retryPauseMs;
    return false;
  }
  if (s.failing) Log::Info("The preferences are written again.");
  s.failing = false;
  s.dirty = false;
  return true;
}

}  // namespace

int Prefs::GetInt(const std::string& key, int fallback) {
  auto& v = TheStore().values;
  auto it = v.find(key);
  if (it == v.end()) return fallback;
  // Types are not converted: a key stored as a float gives the fallback here, even if it holds
  // 3.0.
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

// This is the live map, not a copy: later setters show through it and Close empties it.
const std::map<std::string, Prefs::Value>& Prefs::All() { return TheStore().values; }

std::string Prefs::FilePath() { return TheStore().folder + "/" + kFileName; }

void Prefs::Open(const std::string& folder) {
  Store& s = TheStore();
  s.values.clear();
  s.folder = folder;
  s.dirty = false;
  s.lastWriteMs = -std::numeric_limits<double>::infinity();
  s.failing = s.changedSinceFailure = false;
  const std::string path = FilePath();
  if (!FileAccess::Exists(path)) return;
  auto text = FileAccess::ReadAllText(path);
  if (!text) return SetBad(path, "cannot be read");
  auto doc = ParseUntrustedJson(*text, path, 1u << 20, 8);
  if (!doc || !doc->is_object()) return SetBad(path, "is damaged");
  // {"key": {"int": 1}} | {"float": 0.5} | {"string": "x"}; all or nothing.
  std::map<std::string, Prefs::Value> values;
  for (auto& [key, entry] : doc->items()) {
    // One entry of the wrong shape or type rejects the whole file, while a number that is merely
    // too large costs only its own key.
    if (!entry.is_object() || entry.size() != 1) return SetBad(path, "is damaged");
    const auto it = entry.begin();
    const std::string type = it.key();
    const auto& value = it.value();
    if (type == "int" && value.is_number_integer()) {
      // Unsigned values are compared as uint64_t because a huge one would wrap in int64_t:
      // 18446744073709551615 would read as -1 and seem to fit. 3000000000 is above INT_MAX and is
      // dropped.
      const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t{INT_MAX}
                                                   : value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX;
      if (fits)
        values[key] = value.get<int>();
      else
        DropValue(path, key);
    } else if (type == "float" && value.is_number()) {
      // Beyond the float range a value would turn into infinity, which has no JSON form.
      const double d = value.get<double>();
      if (std::fabs(d) <= static_cast<double>(FLT_MAX))
        values[key] = static_cast<float>(d);
      else
        DropValue(path, key);
    } else if (type == "string" && value.is_string())
      values[key] = value.get<std::string>();
    else
      return SetBad(path, "is damaged");
  }
  // Values are gathered in a local map and moved in only here, so a file rejected halfway leaves
  // the store empty, not partly filled.
  s.values = std::move(values);
}

bool Prefs::Save() {
  Store& s = TheStore();
  // Having nothing to write counts as success.
  if (!s.dirty || s.folder.empty()) return true;
  return Write(s);
}

void Prefs::SaveWhenDue() {
  Store& s = TheStore();
  if (!s.dirty || s.folder.empty()) return;
  const double now = Time::realtimeMs;
  if (now - s.lastWriteMs < kMinMsBetweenWrites) return;
  // After a failure with no new change, wait until the pause is over; otherwise a full disk would
  // be tried again every second.
  if (s.failing && !s.changedSinceFailure && now < s.retryAtMs) return;
  Write(s);
}

void Prefs::Close() {
  // Must run before the folder is cleared, since Save skips the write without one.
  Save();
  Store& s = TheStore();
  s.values.clear();
  s.folder.clear();
  s.dirty = false;
}

}  // namespace engine
