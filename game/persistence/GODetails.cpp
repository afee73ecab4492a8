/*
 * Turns a list of part records into JSON text and back. ToJson writes by hand, with small helpers
 * appending to one shared string, so the layout is fixed here; FromJson parses with the JSON
 * library and copies each record out through the Read helpers. A Read helper that refuses a value
 * logs the reason itself, and its false travels up without a second log line. One bad record
 * rejects the whole document. WhyNotAHouse is a separate step for the caller, since FromJson does
 * not judge whether a position or size is plausible.
 */
#include "game/persistence/GODetails.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Resources.h"

namespace game {
namespace {

using nlohmann::json;

// Shortest text that reads back bit-identical; whole numbers keep a ".0" so the
// file reads as floats to a person too.
void AppendFloat(std::string& out, float value, std::string_view member) {
  if (!std::isfinite(value)) {
    engine::Log::Info("A saved building had a " + std::string(member) + " value that is not a number; 0 is written instead.");
    value = 0;
  }
  const std::string text = engine::FormatShortest(value);
  out += text;
  // Only plain digits get the suffix: 3 becomes 3.0, while 0.5 already has a point, and 1e+20
  // would stop being valid JSON with ".0" behind its exponent.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void Indent(std::string& out, int level) { out.append(static_cast<size_t>(level) * 4, ' '); }

// Writes one member whose value is an object of floats, one to a line. `last` drops the comma
// after the closing brace, because JSON allows none before the end of the enclosing object.
void AppendObject(std::string& out, int level, const char* member, std::initializer_list<std::pair<const char*, float>> items,
                  bool last) {
  Indent(out, level);
  out += '"';
  out += member;
  out += "\": {\n";
  size_t i = 0;
  for (const auto& [key, value] : items) {
    Indent(out, level + 1);
    out += '"';
    out += key;
    out += "\": ";
    AppendFloat(out, value, std::string(member) + "." + key);
    // The count goes up before the test: with x, y and z it is 1, 2, 3, so the comma follows the
    // first two only.
    out += ++i < items.size() ? ",\n" : "\n";
  }
  Indent(out, level);
  out += last ? "}\n" : "},\n";
}

// The library's dump adds the surrounding quotes and escapes quotes, backslashes and control
// characters inside the text.
std::string Quoted(const std::string& text) {
  // Broken UTF-8 in a name is replaced rather than refused: the rest of the building still saves.
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The result is false on every call, so a reader can log and give up in one return statement.
bool Fail(std::string_view context, std::string_view why) {
  engine::Log::Info(std::string(context) + " is not a saved building: " + std::string(why));
  return false;
}

std::nullopt_t Reject(std::string_view context, std::string_view why) {
  Fail(context, why);
  return std::nullopt;
}

bool ReadFloat(const json& object, const char* key, float& out, std::string_view context, std::string_view where) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number())
    return Fail(context, std::string(where) + "." + key + " is missing or not a number.");
  const double value = it->get<double>();
  const float narrowed = static_cast<float>(value);
  // Tested after narrowing: 1e39 is finite as a double but too large for a float, where it turns
  // infinite.
  if (!std::isfinite(narrowed)) return Fail(context, std::string(where) + "." + key + " is out of range.");
  out = narrowed;
  return true;
}

bool ReadVector(const json& record, const char* member, engine::Vector3& out, std::string_view context) {
  const auto it = record.find(member);
  if (it == record.end() || !it->is_object()) return Fail(context, std::string(member) + " is missing or not an object.");
  // The && chain stops at the first bad component, so one reason is logged; `out` may then be half
  // filled and must be dropped.
  return ReadFloat(*it, "x", out.x, context, member) && ReadFloat(*it, "y", out.y, context, member) &&
         ReadFloat(*it, "z", out.z, context, member);
}

bool ReadColor(const json& record, engine::Color& out, std::string_view context) {
  const auto it = record.find("_color");
  if (it == record.end() || !it->is_object()) return Fail(context, "_color is missing or not an object.");
  return ReadFloat(*it, "r", out.r, context, "_color") && ReadFloat(*it, "g", out.g, context, "_color") &&
         ReadFloat(*it, "b", out.b, context, "_color") && ReadFloat(*it, "a", out.a, context, "_color");
}

bool ReadLayer(const json& record, int32_t& out, std::string_view context) {
  const auto it = record.find("_layer");
  if (it == record.end() || !it->is_number()) return Fail(context, "_layer is missing or not a number.");
  constexpr auto kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  // Unsigned comes first because is_number_integer is true for unsigned values too:
  // 18446744073709551615 read as int64_t would become -1 and pass the range test.
  if (it->is_number_unsigned()) {
    const auto v = it->get<uint64_t>();
    if (v > static_cast<uint64_t>(kMax)) return Fail(context, "_layer is out of range.");
    out = static_cast<int32_t>(v);
    return true;
  }
  if (it->is_number_integer()) {
    const auto v = it->get<int64_t>();
    if (v < kMin || v > kMax) return Fail(context, "_layer is out of range.");
    out = static_cast<int32_t>(v);
    return true;
  }
  // A draw order written as 8.0 is still a whole number.
  const double v = it->get<double>();
  // Range is checked before the cast, which is undefined for a double that does not fit. 8.5
  // truncates to 8, differs, and is refused.
  if (!(v >= kMin && v <= kMax) || std::trunc(v) != v) return Fail(context, "_layer is not a whole number in range.");
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

std::string ToJson(const JsonableListWrapper<GODetails>& building) {
  std::string out = "{\n";
  Indent(out, 1);
  if (building.list.empty()) {
    out += "\"list\": []\n}";
    return out;
  }
  out += "\"list\": [\n";
  for (size_t i = 0; i < building.list.size(); ++i) {
    const GODetails& d = building.list[i];
    Indent(out, 2);
    out += "{\n";
    Indent(out, 3);
    out += "\"_name\": " + Quoted(d._name) + ",\n";
    AppendObject(out, 3, "_position", {{"x", d._position.x}, {"y", d._position.y}, {"z", d._position.z}}, false);
    AppendObject(out, 3, "_scale", {{"x", d._scale.x}, {"y", d._scale.y}, {"z", d._scale.z}}, false);
    AppendObject(out, 3, "_color", {{"r", d._color.r}, {"g", d._color.g}, {"b", d._color.b}, {"a", d._color.a}},
                 false);
    Indent(out, 3);
    out += "\"_layer\": " + std::to_string(d._layer) + "\n";
    Indent(out, 2);
    out += i + 1 < building.list.size() ? "},\n" : "}\n";
  }
  Indent(out, 1);
  out += "]\n}";
  return out;
}

std::string WhyNotAHouse(const std::vector<GODetails>& records) {
  const auto within = [](engine::Vector3 v, float limit) {
    // The limits themselves pass, and a NaN fails the comparison, so it counts as beyond them.
    return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
  };
  for (const GODetails& d : records) {
    if (!within(d._position, kMaxPartReach)) return "the part \"" + d._name + "\" stands far outside the meadow.";
    if (!within(d._scale, kMaxPartScale)) return "the part \"" + d._name + "\" is sized beyond what the tools make.";
  }
  return {};
}

std::optional<JsonableListWrapper<GODetails>> FromJson(std::string_view text, std::string_view context) {
  // A damaged slot file is the child's, not a fault of the game: it is worth a note, not an error.
  auto doc = engine::ParseUntrustedJson(text, context, kMaxBuildingBytes, kMaxBuildingDepth, engine::Log::Level::Info);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) return Reject(context, "the top level is not an object.");
  const auto list = doc->find("list");
  // An empty array is accepted and gives a building with no parts, which callers can tell from the
  // nothing returned on failure.
  if (list == doc->end() || !list->is_array()) return Reject(context, "\"list\" is missing or not an array.");

  JsonableListWrapper<GODetails> building;
  building.list.reserve(list->size());
  for (const json& record : *list) {
    if (!record.is_object()) return Reject(context, "a record is not an object.");
    const auto name = record.find("_name");
    if (name == record.end() || !name->is_string()) return Reject(context, "_name is missing or not text.");
    GODetails d;
    d._name = name->get<std::string>();
    // Every member is required, so the defaults of `d` never stand in for a missing one. The
    // helper has already logged, hence a bare nullopt rather than Reject.
    if (!ReadVector(record, "_position", d._position, context) || !ReadVector(record, "_scale", d._scale, context) ||
        !ReadColor(record, d._color, context) || !ReadLayer(record, d._layer, context))
      return std::nullopt;
    building.list.push_back(std::move(d));
  }
  return building;
}

}  // namespace game
