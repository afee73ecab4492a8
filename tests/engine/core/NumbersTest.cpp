// The portable number text must match the standard library's shortest form
// byte for byte, so saves written by any build are identical.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Numbers.h"

using engine::FormatShortest;

namespace {

template <typename T>
std::string Standard(T value) {
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

template <typename T>
void ExpectSameAsStandard(T value) {
  // Both ways of writing: the search the browser build uses, and whatever
  // this build uses.
  ASSERT_EQ(FormatShortest(value), Standard(value));
  const std::string ours = engine::SearchShortest(value);
  ASSERT_EQ(ours, Standard(value)) << "bits " << std::hex << std::bit_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(value);
  if (std::isfinite(value)) {
    if constexpr (sizeof(T) == 4) {
      const auto back = engine::ParseFloat(ours);
      ASSERT_TRUE(back && std::bit_cast<uint32_t>(*back) == std::bit_cast<uint32_t>(value)) << ours;
    } else {
      const auto back = engine::ParseDouble(ours);
      ASSERT_TRUE(back && std::bit_cast<uint64_t>(*back) == std::bit_cast<uint64_t>(value)) << ours;
    }
  }
}

}  // namespace

TEST(NumbersTest, FloatsMatchTheStandardShortestForm) {
  // Values a saved building holds, and the edges: powers of two (lopsided
  // intervals), whole numbers past 2^24, the smallest and largest.
  for (float f : {0.f, -0.f, 1.f, -1.f, 0.1f, 0.5f, 100.f, 1e10f, 123456792.f, 16777216.f, 16777218.f,
                  1e-5f, 1e-4f, 0.0001234f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, -2.5f, 7.0e22f,
                  std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
    ExpectSameAsStandard(f);
  for (int e = -149; e <= 127; ++e) {
    ExpectSameAsStandard(std::ldexp(1.f, e));
    ExpectSameAsStandard(std::nextafter(std::ldexp(1.f, e), 0.f));
  }
  // A sweep through every region of the bit patterns.
  for (uint64_t bits = 0; bits < 0x7F800000u; bits += 0x1FFF1) ExpectSameAsStandard(std::bit_cast<float>(static_cast<uint32_t>(bits)));
  uint64_t state = 15;
  for (int i = 0; i < 20000; ++i) {
    const float f = std::bit_cast<float>(static_cast<uint32_t>(SplitMix(state)));
    if (!std::isnan(f)) ExpectSameAsStandard(f);
  }
  // Coordinates as the game makes them: a few decimals, on a grid.
  for (int i = -20000; i <= 20000; i += 7) ExpectSameAsStandard(static_cast<float>(i) * 0.01f);
}

TEST(NumbersTest, DoublesMatchTheStandardShortestForm) {
  for (double d : {0.0, 1.0, 0.1, 0.3, 1e21, 1e22, 1e23, 5e-324, 1.7976931348623157e308, 123456789012345680.0, 9007199254740993.0})
    ExpectSameAsStandard(d);
  for (int e = -1074; e <= 1023; e += 3) ExpectSameAsStandard(std::ldexp(1.0, e));
  uint64_t state = 22;
  for (int i = 0; i < 5000; ++i) {
    const double d = std::bit_cast<double>(SplitMix(state));
    if (!std::isnan(d)) ExpectSameAsStandard(d);
  }
}

TEST(NumbersTest, ParsingTakesOnlyWholeDecimalNumbers) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  const Case cases[] = {
      {"1.5", 1.5f}, {"-0.25", -0.25f}, {".5", 0.5f}, {"5.", 5.f}, {"1E3", 1000.f}, {"2e-3", 0.002f}, {"007", 7.f},
      {"", std::nullopt}, {"-", std::nullopt}, {"+1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
      {"1e", std::nullopt}, {"1e+", std::nullopt}, {"0x10", std::nullopt}, {"1.2.3", std::nullopt}, {".", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e39", std::nullopt}, {"12px", std::nullopt}, {"1,5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::ParseFloat(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_FALSE(engine::ParseDouble("1e309"));
  EXPECT_EQ(engine::ParseDouble("1e308"), 1e308);
}
