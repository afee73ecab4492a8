// A resource name from outside ("Folder/Name"): whatever resolves must be a file
// directly inside that folder of the assets, named as asked.
#include <filesystem>

#include "FuzzSupport.h"
#include "engine/core/Resources.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string path(fuzz::Text(data, size));
  const auto file = engine::Resources::Resolve(path, ".png");
  if (!file) return 0;
  const size_t slash = path.find('/');
  FUZZ_CHECK(slash != std::string::npos);
  const std::string folder = path.substr(0, slash), name = path.substr(slash + 1);
  const fs::path root = fs::weakly_canonical(engine::Resources::Root());
  const fs::path resolved(*file);
  FUZZ_CHECK(resolved.is_absolute());
  FUZZ_CHECK(resolved.lexically_normal() == resolved);
  FUZZ_CHECK(resolved.parent_path() == fs::weakly_canonical(root / folder));
  FUZZ_CHECK(resolved.parent_path().parent_path() == root);
  FUZZ_CHECK(resolved.filename().string() == name + ".png");
  return 0;
}
