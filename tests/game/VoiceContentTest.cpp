// Tobrik's voice against the lines he says: every line has its clip, no clip is
// left over, and each clip is mono Ogg Vorbis that is heard and never clipped; the
// lines are short, lead with the action and use words small children know.
// Reads only the asset tree (ZORVANTA_ASSET_DIR).

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using testing_support::kAssets;

// The text must be longer than the ending, so a file named just ".ogg" is refused and the name
// left after cutting off the ending is never empty.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Every line with its clip name: "<dialogue>-<node id>" for each spoken node,
// "<dialogue>-<node id>-remind" for its reminder, and the names of the message lines.
std::map<std::string, std::string> Lines() {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(kAssets / "Dialogue")) {
    const std::string name = e.path().filename().string();
    std::ifstream in(e.path());
    // With exceptions turned off, broken JSON comes back as a discarded value, so the check below
    // can report the file by name.
    const json doc = json::parse(in, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << name;
    if (EndsWith(name, ".dialogue.json")) {
      const std::string stem = name.substr(0, name.size() - std::string(".dialogue.json").size());
      for (const auto& node : doc["nodes"]) {
        const std::string type = node.value("type", "");
        const std::string id = node["id"];
        // A missing type or text reads as an empty string, so such a node adds no line instead of
        // throwing.
        if ((type == "say" || type == "choice") && !node.value("text", "").empty())
          out[stem + "-" + id] = node["text"];
        if (!node.value("remind", "").empty()) out[stem + "-" + id + "-remind"] = node["remind"];
      }
    } else if (EndsWith(name, ".lines.json")) {
      // Here the key itself is the clip name, with no file stem in front, so a key used in two
      // such files gives one entry.
      for (const auto& [key, text] : doc.items()) {
        EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << key;
        if (text.is_string()) out[key] = text;
      }
    }
  }
  return out;
}

std::set<std::string> LinesToSpeak() {
  std::set<std::string> out;
  for (const auto& [clip, text] : Lines()) out.insert(clip);
  return out;
}

// The words of a sentence, lower case.
std::vector<std::string> Words(const std::string& text) {
  // The last entry is the word being built. A separator opens a new one only if that word has
  // letters, so runs of spaces and marks add no empty words: "Tap it!" gives "tap", "it" and an
  // empty tail, which is dropped at the end.
  std::vector<std::string> out(1);
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'') out.back() += static_cast<char>(std::tolower(c));
    else if (!out.back().empty()) out.emplace_back();
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// Cuts after each end mark and keeps the mark; a tail with no mark counts as a sentence too.
// Pieces without a word, such as the extra dots of "...", are dropped, so each result has a first
// word to look at.
std::vector<std::string> Sentences(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    out.back() += c;
    if (c == '.' || c == '!' || c == '?') out.emplace_back();
  }
  std::erase_if(out, [](const std::string& s) { return Words(s).empty(); });
  return out;
}

struct Heard {
  int channels = 0;
  long rate = 0;
  double seconds = 0, peak = 0, rms = 0;
};

bool Listen(const fs::path& file, Heard& h) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) return false;
  // The info belongs to vf, so what is needed from it is read before ov_clear.
  const vorbis_info* info = ov_info(&vf, -1);
  h.channels = info->channels;
  h.rate = info->rate;
  double sum = 0;
  long long count = 0;
  int section = 0;
  float** pcm = nullptr;
  // n is the number of samples per channel. Zero marks the end and a negative value an error, and
  // both end the loop.
  for (long n; (n = ov_read_float(&vf, &pcm, 4096, &section)) > 0;)
    for (int c = 0; c < info->channels; ++c)
      for (long i = 0; i < n; ++i) {
        const double v = pcm[c][i];
        h.peak = std::max(h.peak, std::abs(v));
        sum += v * v;
        ++count;
      }
  ov_clear(&vf);
  // count covers all channels together, so it is divided by both: 44100 mono samples at 22050 per
  // second make 2 seconds.
  h.seconds = h.rate > 0 && h.channels > 0 ? static_cast<double>(count) / h.channels / h.rate : 0;
  h.rms = count ? std::sqrt(sum / static_cast<double>(count)) : 0;
  return true;
}

// Full scale is 0 dB and half of it about -6 dB. The floor of 1e-9 turns silence into -180 dB
// instead of minus infinity.
double Db(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

}  // namespace

TEST(VoiceContent, EveryLineHasItsClipAndNoClipIsLeftOver) {
  const std::set<std::string> wanted = LinesToSpeak();
  ASSERT_FALSE(wanted.empty());
  // The save screens play these by name.
  for (const char* message : {"Overwrite", "EmptyCanvas", "SaveFailed", "SlotDamaged", "SlotsFull"})
    EXPECT_TRUE(wanted.count(message)) << message;
  std::set<std::string> clips;
  for (const auto& e : fs::directory_iterator(kAssets / "Voice")) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(EndsWith(name, ".ogg")) << name << ": voice clips are Ogg Vorbis";
    if (EndsWith(name, ".ogg")) clips.insert(name.substr(0, name.size() - 4));
  }
  for (const auto& line : wanted) EXPECT_TRUE(clips.count(line)) << "no clip for " << line;
  for (const auto& clip : clips) EXPECT_TRUE(wanted.count(clip)) << "no line for " << clip;
}

TEST(VoiceContent, ClipsAreMonoHeardAndNeverClipped) {
  // Counts the clips that were decoded, so that an empty folder fails at the end instead of
  // passing unheard.
  size_t listened = 0;
  for (const auto& e : fs::directory_iterator(kAssets / "Voice")) {
    if (e.path().extension() != ".ogg") continue;
    SCOPED_TRACE(e.path().filename().string());
    Heard h;
    ASSERT_TRUE(Listen(e.path(), h)) << "not an Ogg Vorbis file";
    ++listened;
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.rate, 22050);
    EXPECT_GT(h.seconds, 0.5);
    EXPECT_LT(h.seconds, 8.0) << "a line for small children stays short";
    // Passes only for a peak below 1.0, so a single sample at full scale fails the clip. The
    // loudness floor of -35 dB is an rms level of about 0.018.
    EXPECT_LT(Db(h.peak), 0.0) << "clipped";
    EXPECT_GT(Db(h.rms), -35.0) << "too quiet to hear";
  }
  EXPECT_GT(listened, 0u);
}

TEST(VoiceContent, LinesAreShortLeadWithTheActionAndUseWordsSmallChildrenKnow) {
  // Words a child of three to seven may not know, or that mean something else to them.
  const std::set<std::string> unknown = {"bungalow", "foundation", "cobblestones", "tick", "pages",
                                         "shall",    "instead",    "snug",         "overwrite", "slot",
                                         "canvas",   "design"};
  const std::set<std::string> actions = {"tap", "slide", "build", "put", "try"};
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  for (const auto& [clip, text] : lines) {
    SCOPED_TRACE(clip + ": " + text);
    EXPECT_LE(Words(text).size(), 9u) << "about eight words at most";
    for (const auto& word : Words(text)) EXPECT_FALSE(unknown.count(word)) << word;
  }
  // Where Tobrik asks for something, one of his sentences starts with it.
  std::ifstream in(kAssets / "Dialogue" / "FirstHouse.dialogue.json");
  const json doc = json::parse(in, nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  for (const auto& node : doc["nodes"]) {
    if (!node.contains("action")) continue;
    const std::string id = node["id"];
    SCOPED_TRACE(id);
    // The node is const, so a missing key must not be read from it below; the test stops here
    // instead.
    ASSERT_TRUE(node.contains("remind")) << "a line that asks an action has its reminder";
    for (const char* key : {"text", "remind"}) {
      bool leads = false;
      // One leading sentence is enough: "Well done! Tap the roof." passes on its second, while
      // "Now tap the roof." fails because "now" is not an action.
      for (const auto& sentence : Sentences(node[key].get<std::string>())) leads = leads || actions.count(Words(sentence)[0]);
      EXPECT_TRUE(leads) << key << ": " << node[key];
    }
  }
}
