// An automation script from outside: parse it; every command that parses must
// carry arguments the runner can play (finite times and places, counts in range).
#include <cmath>

#include "FuzzSupport.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  app::ScriptError error{};
  const auto script = app::ParseScript(std::string(fuzz::Text(data, size)), error);
  if (!script) {
    FUZZ_CHECK(error.line >= 1);
    return 0;
  }
  using Kind = app::ScriptCommand::Kind;
  for (const auto& c : *script) {
    FUZZ_CHECK(c.line >= 1);
    if (c.kind == Kind::Wait) FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0);
    if (c.kind == Kind::Frames || c.kind == Kind::Monkey) FUZZ_CHECK(c.count >= 0);
    if (c.kind == Kind::Drag) FUZZ_CHECK(c.count >= 1 && c.points.size() == 2);
    if (c.kind == Kind::Touch) FUZZ_CHECK(c.finger >= 0 && c.finger <= 9 && c.points.size() == 1);
    for (const auto& p : c.points) {
      FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
      if (p.kind == app::ScriptPoint::Kind::Ui || p.kind == app::ScriptPoint::Kind::Object) FUZZ_CHECK(!p.path.empty());
    }
  }
  return 0;
}
