// A preference file from outside: open it; what is kept must save, reopen and
// come back with the same keys and values, and never be taken for a damaged file.
#include <unistd.h>

#include <filesystem>
#include <map>

#include "FuzzSupport.h"
#include "engine/core/FileAccess.h"
#include "engine/core/Prefs.h"

namespace {

std::string folder;

bool SameValue(const engine::Prefs::Value& a, const engine::Prefs::Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) return fuzz::Same(*f, std::get<float>(b));
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Memory-backed when the machine has it: every save is flushed to disk.
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                               : std::filesystem::temp_directory_path();
  folder = (base / ("zorvanta-fuzz-prefs-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  std::atexit([] { std::filesystem::remove_all(folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string path = folder + "/prefs.json";
  std::filesystem::remove(path + ".bad");
  if (!engine::FileAccess::WriteAllText(path, fuzz::Text(data, size))) return 0;
  engine::Prefs::Open(folder);
  const std::map<std::string, engine::Prefs::Value> kept = engine::Prefs::All();
  // Saved as the game saves a changed store.
  engine::Prefs::DeleteAll();
  for (const auto& [key, value] : kept) {
    if (auto* i = std::get_if<int>(&value)) engine::Prefs::SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) engine::Prefs::SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) engine::Prefs::SetString(key, *s);
  }
  FUZZ_CHECK(engine::Prefs::Save());
  std::filesystem::remove(path + ".bad");
  engine::Log::ClearLines();
  engine::Prefs::Open(folder);
  FUZZ_CHECK(engine::Log::Lines().empty());
  FUZZ_CHECK(!engine::FileAccess::Exists(path + ".bad"));
  const auto& back = engine::Prefs::All();
  FUZZ_CHECK(back.size() == kept.size());
  for (const auto& [key, value] : kept) {
    const auto it = back.find(key);
    FUZZ_CHECK(it != back.end() && SameValue(it->second, value));
  }
  engine::Prefs::Close();
  return 0;
}
