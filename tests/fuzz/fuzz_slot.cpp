// A saved building from outside: read it; whatever reads must write and read
// back to the very same records, every number bit for bit.
#include "FuzzSupport.h"
#include "game/persistence/GODetails.h"

namespace {

bool SameRecord(const game::GODetails& a, const game::GODetails& b) {
  using fuzz::Same;
  return a._name == b._name && a._layer == b._layer && Same(a._position.x, b._position.x) &&
         Same(a._position.y, b._position.y) && Same(a._position.z, b._position.z) && Same(a._scale.x, b._scale.x) &&
         Same(a._scale.y, b._scale.y) && Same(a._scale.z, b._scale.z) && Same(a._color.r, b._color.r) &&
         Same(a._color.g, b._color.g) && Same(a._color.b, b._color.b) && Same(a._color.a, b._color.a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const auto building = game::FromJson(fuzz::Text(data, size), "slot");
  if (!building) return 0;
  const std::string written = game::ToJson(*building);
  const auto back = game::FromJson(written, "written slot");
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(back->list.size() == building->list.size());
  for (size_t i = 0; i < back->list.size(); ++i) FUZZ_CHECK(SameRecord(back->list[i], building->list[i]));
  FUZZ_CHECK(game::ToJson(*back) == written);
  return 0;
}
