/*
 * Checks the JSON text form of a building in both directions: records are written with ToJson,
 * read back with FromJson and compared, and fixed texts pin the exact layout. Floats have to
 * survive bit for bit, while values that JSON cannot express become zero. The reader is lenient
 * about number forms, member order and unknown members, but refuses a document with a wrong type,
 * a missing member or excessive size or depth. A refusal is an empty result plus one log line with
 * the name passed as FromJson's second argument.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/persistence/GODetails.h"

namespace {

using game::FromJson;
using game::GODetails;
using game::JsonableListWrapper;
using game::ToJson;

// Comparing bit patterns catches a lost minus sign, which == would miss because -0.0f equals 0.0f.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

struct AwkwardFloat {
  const char* label;
  float value;
};

// The edges of single precision, where a writer with too few digits or a reader that flushes
// denormals would show. 16777216 is 2 to the power 24, after which floats begin to skip whole
// numbers. NaN and infinity are left out because they do not survive writing.
const AwkwardFloat kAwkward[] = {
    {"one tenth", 0.1f},
    {"tiny", 1e-7f},
    {"near the top", 3.4e38f},
    {"largest", std::numeric_limits<float>::max()},
    {"negative zero", -0.0f},
    {"smallest denormal", std::numeric_limits<float>::denorm_min()},
    {"a denormal", 1.5e-40f},
    {"smallest normal", std::numeric_limits<float>::min()},
    {"a third", 1.f / 3.f},
    {"past the integers", 16777216.f},
    {"negative odd", -123456.79f},
    {"whole", 7.f},
};

class FloatRoundTrip : public testing::TestWithParam<AwkwardFloat> {};

TEST_P(FloatRoundTrip, EveryFieldReadsBackBitIdentical) {
  const float v = GetParam().value;
  // The value goes into position, colour and scale, with both signs, so that each group of members
  // is tried. The constructor takes colour before layer and scale, while the text has scale before
  // colour.
  JsonableListWrapper<GODetails> building(
      {GODetails("Part", {v, -v, v}, {v, v, -v, v}, 3, {-v, v, v}),
       GODetails("Other", {1, 2, 3}, {0.5f, 0.25f, 0.125f, 1}, -7, {v, 1, v})});
  const auto back = FromJson(ToJson(building), "test");
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->list.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const GODetails& a = building.list[i];
    const GODetails& b = back->list[i];
    EXPECT_EQ(b._name, a._name);
    EXPECT_EQ(b._layer, a._layer);
    // This array and `read` must list the same members in the same order, as only the index ties a
    // failure to its member: "field 6" is the red value.
    const float written[] = {a._position.x, a._position.y, a._position.z, a._scale.x, a._scale.y, a._scale.z,
                             a._color.r,    a._color.g,    a._color.b,    a._color.a};
    const float read[] = {b._position.x, b._position.y, b._position.z, b._scale.x, b._scale.y, b._scale.z,
                          b._color.r,    b._color.g,    b._color.b,    b._color.a};
    for (size_t k = 0; k < std::size(written); ++k) EXPECT_EQ(Bits(read[k]), Bits(written[k])) << "field " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Awkward, FloatRoundTrip, testing::ValuesIn(kAwkward),
                         [](const auto& info) {
                           std::string name = info.param.label;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "one tenth" becomes "one_tenth". The cast is needed because
                           // isalnum is undefined for negative char values.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Pins the text character by character: four-space indent, member order, ".0" on whole floats but
// not on the layer, and quotes inside a name escaped. Any change to the layout fails here even if
// it still reads back.
TEST(BuildingFormat, SmallBuildingDocumentText) {
  JsonableListWrapper<GODetails> building({GODetails("Bungalow Base", {0, -1.25f, -3}, {1, 1, 1, 1}, 10, {1, 1, 1}),
                                           GODetails("Door \"A\"", {3.5f, -2, -5}, {0.5f, 0.75f, 0.25f, 1}, -8,
                                                     {1.25f, 1.25f, 1})});
  const std::string expected = R"({
    "list": [
        {
            "_name": "Bungalow Base",
            "_position": {
                "x": 0.0,
                "y": -1.25,
                "z": -3.0
            },
            "_scale": {
                "x": 1.0,
                "y": 1.0,
                "z": 1.0
            },
            "_color": {
                "r": 1.0,
                "g": 1.0,
                "b": 1.0,
                "a": 1.0
            },
            "_layer": 10
        },
        {
            "_name": "Door \"A\"",
            "_position": {
                "x": 3.5,
                "y": -2.0,
                "z": -5.0
            },
            "_scale": {
                "x": 1.25,
                "y": 1.25,
                "z": 1.0
            },
            "_color": {
                "r": 0.5,
                "g": 0.75,
                "b": 0.25,
                "a": 1.0
            },
            "_layer": -8
        }
    ]
})";
  EXPECT_EQ(ToJson(building), expected);
}

TEST(BuildingFormat, EmptyBuildingIsAnEmptyListWithoutNames) {
  const std::string text = ToJson(JsonableListWrapper<GODetails>());
  EXPECT_EQ(text, "{\n    \"list\": []\n}");
  // The missing name matters to saving: a slot whose file names no part is replaced without a
  // question.
  EXPECT_EQ(text.find("_name"), std::string::npos);
  const auto back = FromJson(text, "test");
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->list.empty());
}

// JSON has no form for NaN or infinity. Each such value is replaced by 0 and logged on its own, so
// the three coordinates give three lines, and the document stays readable.
TEST(BuildingFormat, NonFiniteValuesAreWrittenAsZeroWithALogLine) {
  engine::LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::string text =
      ToJson(JsonableListWrapper<GODetails>({GODetails("P", {nan, inf, -inf}, {1, 1, 1, 1}, 0, {1, 1, 1})}));
  EXPECT_EQ(log.Texts().size(), 3u);
  const auto back = FromJson(text, "test");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->list[0]._position, engine::Vector3(0, 0, 0));
}

TEST(BuildingFormat, ReaderTakesAnyNumberFormAndIgnoresUnknownMembers) {
  // 25e-2 is 0.25, 5E-1 is 0.5 and 125e-2 is 1.25. The layer 8.0 is accepted as 8 because it has
  // no fraction; 1.5 is refused further down.
  const std::string text = R"({"version": 3, "list": [{"_layer": 8.0, "_name": "Door",
      "rotation": {"z": 45}, "_color": {"a": 1, "b": 25e-2, "g": 0.75E0, "r": 5E-1},
      "_scale": {"z": 1, "y": 125e-2, "x": 1.25}, "_position": {"x": -2, "y": 3.5e0, "z": -5.0}}]})";
  const auto back = FromJson(text, "test");
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->list.size(), 1u);
  EXPECT_EQ(back->list[0], GODetails("Door", {-2, 3.5f, -5}, {0.5f, 0.75f, 0.25f, 1}, 8, {1.25f, 1.25f, 1}));
}

struct BadDocument {
  const char* label;
  std::string text;
  // Made when the case runs: cases are listed in every process of this program,
  // and a document past the size limit is megabytes.
  std::string (*make)() = nullptr;
  // `make` wins when it is set. An empty `text` without it is a case of its own, the empty file.
  std::string Text() const { return make ? make() : text; }
};

// Closes the record but not the list or the document, so cases built on it add "]}" themselves.
// kGoodStart is the opposite half: it stops inside a record after a valid position.
const std::string kRecordTail = R"("_scale": {"x": 1, "y": 1, "z": 1}, "_color": {"r": 1, "g": 1, "b": 1, "a": 1}, "_layer": 1})";
const std::string kGoodStart = R"({"list": [{"_name": "P", "_position": {"x": 1, "y": 1, "z": 1}, )";

// Most cases differ from a valid document in one place, so a refusal can be pinned to that place.
std::vector<BadDocument> BadDocuments() {
  // 1e39 lies above the largest float, about 3.4e38. 4294967296 is 2 to the power 32, which a
  // plain cast to 32 bits would turn into 0. The 5000 nested arrays would make a recursive reader
  // without a depth limit use a great deal of stack. The oversized text is valid JSON with an
  // ignorable "pad" member, so only its length can be the reason for refusing it.
  return {
      {"not_json", "this is not a building"},
      {"empty_text", ""},
      {"cut_short", kGoodStart},
      {"bare_array", "[]"},
      {"no_list", R"({"items": []})"},
      {"list_not_array", R"({"list": {"_name": "P"}})"},
      {"record_not_object", R"({"list": [1]})"},
      {"name_not_text", R"({"list": [{"_name": 5, "_position": {"x": 1, "y": 1, "z": 1}, )" + kRecordTail + "]}"},
      {"missing_member", R"({"list": [{"_name": "P", )" + kRecordTail + "]}"},
      {"position_as_array", R"({"list": [{"_name": "P", "_position": [1, 1, 1], )" + kRecordTail + "]}"},
      {"coordinate_as_text", R"({"list": [{"_name": "P", "_position": {"x": "1", "y": 1, "z": 1}, )" + kRecordTail + "]}"},
      {"float_too_big", R"({"list": [{"_name": "P", "_position": {"x": 1e39, "y": 1, "z": 1}, )" + kRecordTail + "]}"},
      {"layer_fraction", kGoodStart + R"("_scale": {"x": 1, "y": 1, "z": 1}, "_color": {"r": 1, "g": 1, "b": 1, "a": 1}, "_layer": 1.5}]})"},
      {"layer_too_big", kGoodStart + R"("_scale": {"x": 1, "y": 1, "z": 1}, "_color": {"r": 1, "g": 1, "b": 1, "a": 1}, "_layer": 4294967296}]})"},
      {"layer_as_bool", kGoodStart + R"("_scale": {"x": 1, "y": 1, "z": 1}, "_color": {"r": 1, "g": 1, "b": 1, "a": 1}, "_layer": true}]})"},
      {"too_deep", R"({"list": [)" + std::string(5000, '[') + std::string(5000, ']') + "]}"},
      {"too_big", "", [] { return R"({"list": [], "pad": ")" + std::string(game::kMaxBuildingBytes, ' ') + "\"}"; }},
  };
}

class UnusableDocument : public testing::TestWithParam<BadDocument> {};

TEST_P(UnusableDocument, FailsWithOneInformationLine) {
  engine::LogCapture log;
  EXPECT_FALSE(FromJson(GetParam().Text(), "Slot1.json").has_value());
  // Exactly one line is wanted: none would hide the failure, and several would mean that one bad
  // file is reported again and again.
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_NE(log.Texts()[0].find("Slot1.json"), std::string::npos) << log.Texts()[0];
  // A damaged slot is the child's file, not a fault of the game.
  EXPECT_EQ(engine::Log::Lines().back().level, engine::Log::Level::Info);
}

INSTANTIATE_TEST_SUITE_P(Reader, UnusableDocument, testing::ValuesIn(BadDocuments()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
