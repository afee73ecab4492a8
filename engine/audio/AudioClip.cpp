/*
 * Finds a sound file for a path, works out how long it lasts from its header bytes, and keeps the
 * resulting clip in one process-wide map. Load asks the map first, then tries the .wav and the
 * .ogg in turn, handing the bytes to WavLength or OggLength; the samples are not decoded here. The
 * two parsers share the little-endian readers below, which do no bounds checks, so each parser
 * compares sizes before it reads.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// The transparent std::less<> lets Load look up a string_view without building a string first.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
  return cache;
}

// Little-endian, built from the highest byte down: 44 AC 00 00 in hex gives 0xAC44, which is
// 44100. The caller must make sure that at + 4 bytes exist.
uint32_t Read32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t Read16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint64_t Read64(std::string_view b, size_t at) {
  return static_cast<uint64_t>(Read32(b, at)) | (static_cast<uint64_t>(Read32(b, at + 4)) << 32);
}

// Sound files can be large; the length is all we want from them here.
constexpr size_t kMaxSoundBytes = 64u << 20;

}  // namespace

// Walks the chunks until "data", whose size over the bytes per frame and the rate gives the
// seconds. With rate 44100 and blockAlign 4, 176400 bytes are 44100 frames, so 1 second. "fmt "
// has to come before "data", or rate is still 0 and the result is empty.
std::optional<float> AudioClip::WavLength(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
  uint32_t rate = 0, blockAlign = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const uint32_t size = Read32(b, at + 4);
    const size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
      rate = Read32(b, body + 4);
      blockAlign = Read16(b, body + 12);
    } else if (id == "data") {
      if (rate == 0 || blockAlign == 0) return std::nullopt;
      // A writer that streamed the file may leave the size too large: count what is there.
      const uint64_t available = b.size() - body;
      const uint64_t bytes = size < available ? size : available;
      return static_cast<float>(static_cast<double>(bytes / blockAlign) / rate);
    }
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

std::optional<float> AudioClip::OggLength(std::string_view b) {
  if (b.size() < 58 || b.substr(0, 4) != "OggS") return std::nullopt;
  // The first page holds the identification header: segments, then "\x01vorbis".
  const size_t segments = static_cast<uint8_t>(b[26]);
  // A page header is 27 bytes plus one length byte per segment, so with one segment the packet
  // starts at 28.
  const size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || b.substr(packet + 1, 6) != "vorbis") return std::nullopt;
  const uint32_t rate = Read32(b, packet + 12);
  if (rate == 0) return std::nullopt;
  // The last page's granule position counts the samples of the whole stream.
  const size_t last = b.rfind("OggS");
  if (last == std::string_view::npos || last + 14 > b.size()) return std::nullopt;
  const uint64_t granule = Read64(b, last + 6);
  // All ones is Ogg's mark for a page on which no packet ends, so it is no sample count.
  if (granule == ~uint64_t{0}) return std::nullopt;
  return static_cast<float>(static_cast<double>(granule) / rate);
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  for (const char* ext : {".wav", ".ogg"}) {
    auto file = Resources::Resolve(path, ext);
    if (!file) return nullptr;  // an unsafe name: Resolve said why
    if (!FileAccess::Exists(*file)) continue;
    auto bytes = FileAccess::ReadAllBytes(*file);
    if (!bytes || bytes->size() > kMaxSoundBytes) {
      Log::Error("The sound \"" + std::string(path) + "\" cannot be read; it stays silent.");
      return nullptr;
    }
    const bool wav = std::strcmp(ext, ".wav") == 0;
    auto length = wav ? WavLength(*bytes) : OggLength(*bytes);
    if (!length) {
      Log::Error("The sound \"" + std::string(path) + "\" is not a " + (wav ? "WAV" : "Ogg Vorbis") +
                 " file; it stays silent.");
      return nullptr;
    }
    auto clip = std::make_shared<const AudioClip>(std::string(path), *file, *length);
    // Only a clip that loaded is kept; a path that failed is looked up, and logged, again on the
    // next call.
    cache.emplace(std::string(path), clip);
    return clip;
  }
  Log::Error("There is no sound \"" + std::string(path) + "\" (.wav or .ogg).");
  return nullptr;
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
