/*
 * Draws every number from one generator, seeded with 1 until Seed is called; an empty range
 * returns min without drawing, so the sequence does not advance.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::Generator() {
  static std::mt19937_64 generator(1);
  return generator;
}

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  return std::uniform_real_distribution<float>(min, max)(Generator());
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

}  // namespace engine
