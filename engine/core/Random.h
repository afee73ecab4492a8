// The game's shared random generator; seeded from the command line so that a
// play-through repeats exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  /// A float in [min, max).
  static float Range(float min, float max);
  /// An integer in [min, max).
  static int Range(int min, int max);
  static std::mt19937_64& Generator();
};

}  // namespace engine
