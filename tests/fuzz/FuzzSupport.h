// Shared by the fuzz targets: a quiet log that does not grow, and a check that
// stops the run (so libFuzzer keeps the input) when a promise is broken.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

inline void QuietLog() {
  engine::Log::SetEchoToStderr(false);
  engine::Log::ClearLines();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Floats equal bit for bit (0 and -0 differ; a round trip must keep either).
inline bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) ::fuzz::Broken(#condition); \
  } while (0)

}  // namespace fuzz
