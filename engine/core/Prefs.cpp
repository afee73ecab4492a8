#include "engine/core/Prefs.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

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
  double lastWriteMs = -std::numeric_limits<double>::infinity();
  bool failing = false;
  bool changedSinceFailure = false;
  double retryAtMs = 0;
  double retryPauseMs = 0;
  // A folder stands where the file goes: said once at Open, never written over.
  bool blocked = false;
};

std::map<std::string, Prefs::Kind>& Kinds() {
  static std::map<std::string, Prefs::Kind> kinds;
  return kinds;
}

Store& TheStore() {
  static Store store;
  return store;
}

void Touch() {
  TheStore().dirty = true;
  TheStore().changedSinceFailure = true;
}

// A preference given the value it holds changes nothing, so nothing is written
// (each write is a crash-safe replace, flushed to the disk).
void Put(const std::string& key, Prefs::Value value) {
  auto& values = TheStore().values;
  if (auto it = values.find(key); it != values.end() && it->second == value) return;
  values[key] = std::move(value);
  Touch();
}

void SetBad(const std::string& path, const std::string& why) {
  const std::string bad = path + ".bad";
  std::error_code ec;
  std::filesystem::rename(path, bad, ec);
  Log::Error("The preference file " + path + " " + why + "; starting with empty preferences (the file is kept as " +
             bad + ").");
}

void DropValue(const std::string& path, const std::string& key, const std::string& why) {
  Log::Error("The preference \"" + key + "\" in " + path + " " + why +
             "; it is dropped, the other preferences are kept.");
}

const char* KindName(Prefs::Kind kind) {
  return kind == Prefs::Kind::Int ? "a whole number" : kind == Prefs::Kind::Float ? "a number" : "text";
}

/// The value as `kind` holds it, or nothing when it is of another kind.
std::optional<Prefs::Value> AsKind(const Prefs::Value& value, Prefs::Kind kind) {
  if (kind == Prefs::Kind::Int && std::holds_alternative<int>(value)) return value;
  if (kind == Prefs::Kind::String && std::holds_alternative<std::string>(value)) return value;
  if (kind == Prefs::Kind::Float) {
    if (std::holds_alternative<float>(value)) return value;
    if (const int* i = std::get_if<int>(&value)) return static_cast<float>(*i);
  }
  return std::nullopt;
}

/// One stored entry, {"int": 1} | {"float": 0.5} | {"string": "x"}; nothing (and
/// the reason) when it cannot be kept.
std::optional<Prefs::Value> ReadEntry(const nlohmann::json& entry, std::string& why) {
  if (!entry.is_object() || entry.size() != 1) {
    why = "is not of the stored form";
    return std::nullopt;
  }
  const auto it = entry.begin();
  const std::string& type = it.key();
  const auto& value = it.value();
  if (type == "int" && value.is_number_integer()) {
    const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t{INT_MAX}
                                                 : value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX;
    if (fits) return value.get<int>();
    why = "holds a number out of range";
    return std::nullopt;
  }
  if (type == "float" && value.is_number()) {
    // Beyond the float range a value would turn into infinity, which has no JSON form.
    const double d = value.get<double>();
    if (std::fabs(d) <= static_cast<double>(FLT_MAX)) return static_cast<float>(d);
    why = "holds a number out of range";
    return std::nullopt;
  }
  if (type == "string" && value.is_string()) return value.get<std::string>();
  why = "is not of the stored form";
  return std::nullopt;
}

// The file is read member by member, so that one bad value costs only itself: a
// small scanner finds where each member's name and value end, and each is parsed
// on its own.
constexpr int kMaxDepth = 8;

size_t SkipSpace(std::string_view t, size_t i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
  return i;
}

/// One past the closing quote of the string opening at `i`, or npos.
size_t StringEnd(std::string_view t, size_t i) {
  for (++i; i < t.size(); ++i) {
    if (t[i] == '\\')
      ++i;
    else if (t[i] == '"')
      return i + 1;
  }
  return std::string_view::npos;
}

/// Where the value starting at `i` ends: the ',' or '}' after it, or npos. `deep`
/// says it nests deeper than a stored value may.
size_t ValueEnd(std::string_view t, size_t i, bool& deep) {
  int depth = 0;
  deep = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '"') {
      const size_t end = StringEnd(t, i);
      if (end == std::string_view::npos) return end;
      i = end - 1;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) deep = true;
    } else if (c == '}' || c == ']') {
      if (depth == 0) return c == '}' ? i : std::string_view::npos;
      --depth;
    } else if (c == ',' && depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

bool Write(Store& s) {
  if (s.blocked) return false;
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
  s.lastWriteMs = Time::realtimeMs;
  if (!FileAccess::ReplaceCrashSafe(Prefs::FilePath(), text, &failure)) {
    // Said once: a full disk or a read-only folder stays so for a while.
    if (!s.failing) Log::Error(failure + " The preferences are kept and written when next changed.");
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

void Prefs::SetInt(const std::string& key, int value) { Put(key, value); }

void Prefs::SetFloat(const std::string& key, float value) {
  // NaN and infinities have no JSON form; keep the store readable.
  if (!std::isfinite(value)) {
    Log::Error("The preference " + key + " was given a value that is not a number; it is left as it was.");
    return;
  }
  Put(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }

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

void Prefs::Expect(const std::string& key, Kind kind) {
  Kinds()[key] = kind;
  auto& values = TheStore().values;
  const auto it = values.find(key);
  if (it == values.end()) return;
  if (auto kept = AsKind(it->second, kind)) {
    it->second = *kept;
    return;
  }
  values.erase(it);
  DropValue(FilePath(), key, std::string("should hold ") + KindName(kind));
}

void Prefs::Open(const std::string& folder) {
  Store& s = TheStore();
  s.values.clear();
  s.folder = folder;
  s.dirty = false;
  s.lastWriteMs = -std::numeric_limits<double>::infinity();
  s.failing = s.changedSinceFailure = false;
  s.blocked = false;
  const std::string path = FilePath();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    s.blocked = true;
    Log::Error("The preference file " + path +
               " is a folder; the preferences are kept for this run only and not written.");
    return;
  }
  if (!FileAccess::Exists(path)) return;
  std::string why;
  auto read = FileAccess::ReadAllText(path, kMaxFileBytes, &why);
  if (!read) return SetBad(path, why.substr(std::min(why.size(), path.size() + 1)));
  const std::string_view text = *read;

  size_t i = SkipSpace(text, 0);
  if (read->empty() && std::filesystem::file_size(path, ec) == 0) {
    // Nothing to keep and nothing to look at later.
    Log::Error("The preference file " + path + " is empty; starting with empty preferences.");
    return;
  }
  // Blank, or a byte-order mark and nothing after it.
  if (i >= text.size()) return SetBad(path, "is damaged");
  if (text[i] != '{') return SetBad(path, "is damaged");
  std::map<std::string, Prefs::Value> values;
  bool closed = false, anyMember = false;
  for (++i;;) {
    i = SkipSpace(text, i);
    if (i < text.size() && text[i] == '}') {
      closed = true;
      ++i;
      break;
    }
    if (i >= text.size() || text[i] != '"') break;
    const size_t nameEnd = StringEnd(text, i);
    if (nameEnd == std::string_view::npos) break;
    const std::string_view name = text.substr(i, nameEnd - i);
    i = SkipSpace(text, nameEnd);
    if (i >= text.size() || text[i] != ':') break;
    i = SkipSpace(text, i + 1);
    bool deep = false;
    const size_t valueEnd = ValueEnd(text, i, deep);
    if (valueEnd == std::string_view::npos) break;
    const std::string_view valueText = text.substr(i, valueEnd - i);
    i = valueEnd + (text[valueEnd] == ',' ? 1 : 0);
    anyMember = true;

    const auto key = nlohmann::json::parse(name, nullptr, false);
    if (key.is_discarded() || !key.is_string()) {
      Log::Error("A preference in " + path + " has a name that is not text; it is dropped, the other preferences are kept.");
      continue;
    }
    const std::string& k = key.get_ref<const std::string&>();
    const auto entry = deep ? nlohmann::json(nlohmann::json::value_t::discarded)
                            : nlohmann::json::parse(valueText, nullptr, false);
    std::string problem;
    std::optional<Prefs::Value> value;
    if (entry.is_discarded())
      problem = "is not a value the store can read";
    else
      value = ReadEntry(entry, problem);
    if (value) {
      if (const auto kind = Kinds().find(k); kind != Kinds().end()) {
        value = AsKind(*value, kind->second);
        if (!value) problem = std::string("should hold ") + KindName(kind->second);
      }
    }
    if (value)
      values[k] = std::move(*value);
    else
      DropValue(path, k, problem);
  }
  if (!closed) {
    if (!anyMember) return SetBad(path, "is damaged");
    // Damaged part-way: what came before the damage is kept, and so is the file.
    const std::string bad = path + ".bad";
    std::filesystem::rename(path, bad, ec);
    Log::Error("The preference file " + path + " is damaged after its first " + std::to_string(values.size()) +
               " preference(s); those are kept (the file is kept as " + bad + ").");
  } else if (SkipSpace(text, i) != text.size()) {
    Log::Error("The preference file " + path + " has more text after its end; that text is left out, the preferences are kept.");
  }
  s.values = std::move(values);
  // The values kept from a file damaged part-way are written back at the next save,
  // or they would be gone with the file moved aside.
  if (!closed) Touch();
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
