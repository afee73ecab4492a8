// Every test program reads the repository's content, wherever it is started from.
#include "engine/core/Resources.h"

namespace {
const bool kAssetRootSet = [] {
  engine::Resources::SetRoot(ZORVANTA_ASSET_DIR);
  return true;
}();
}  // namespace
