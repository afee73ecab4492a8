/*
 * Writes floats and doubles as short decimal text that reads back to the same value, and parses
 * plain decimal text. FormatShortest uses to_chars where the library has it for floating point;
 * otherwise it shares the digit search in Shortest with SearchShortest. Parsing checks the form
 * with IsDecimal before converting. The search and the parser use C functions that follow the
 * locale, and rely on '.' being its decimal point.
 */
#include "engine/core/Numbers.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

template <typename T>
T ReadBack(const std::string& text) {
  // Reading a float through strtod and narrowing it could round twice and land on a neighbour, so
  // each type has its own function.
  if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text.c_str(), nullptr);
  else return std::strtod(text.c_str(), nullptr);
}

// d.ddd e E, for reading back.
std::string Scientific(const std::string& digits, int exponent) {
  // Digits "125" with exponent 2 give "1.25e2". The digits must not be empty.
  std::string s(1, digits[0]);
  if (digits.size() > 1) s += "." + digits.substr(1);
  s += 'e';
  s += std::to_string(exponent);
  return s;
}

// Adds +1 or -1 to the last digit; false when that changes the digit count.
bool Nudge(std::string& digits, int& exponent, int delta) {
  size_t i = digits.size();
  while (i-- > 0) {
    int d = digits[i] - '0' + delta;
    if (d >= 0 && d <= 9) {
      digits[i] = static_cast<char>('0' + d);
      // "100" minus 1 becomes "099", which has lost a digit, so it is refused.
      if (digits[0] == '0') return false;
      return true;
    }
    digits[i] = delta > 0 ? '0' : '9';
  }
  if (delta < 0) return false;
  // Every digit was 9 and has rolled over: "999" with exponent 2 is now "000" and becomes "100"
  // with exponent 3.
  digits.insert(digits.begin(), '1');
  digits.pop_back();
  ++exponent;
  return true;
}

template <typename T>
std::string Shortest(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Minus zero equals zero, so only signbit can tell them apart.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const std::string sign = value < 0 ? "-" : "";
  const T magnitude = std::fabs(value);
  // 9 significant digits for a float and 17 for a double are enough to read any value back, so the
  // loop below ends with digits filled.
  constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;

  std::string digits;
  int exponent = 0;
  for (int precision = 1; precision <= kMaxDigits && digits.empty(); ++precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(magnitude));
    std::string nearest;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
      if (*p != '.') nearest += *p;
    const int e = std::atoi(p + 1);
    if (ReadBack<T>(Scientific(nearest, e)) == magnitude) {
      digits = nearest;
      exponent = e;
      break;
    }
    // Next to a power of two the interval that reads back is lopsided: the
    // nearest text can miss while its neighbour on the wide side hits.
    long double best = 0;
    // When both neighbours read back, the one closer to the value wins; on a tie the first, +1,
    // stays.
    for (int delta : {+1, -1}) {
      std::string candidate = nearest;
      int ce = e;
      if (!Nudge(candidate, ce, delta)) continue;
      const std::string text = Scientific(candidate, ce);
      if (ReadBack<T>(text) != magnitude) continue;
      const long double distance = std::fabs(std::strtold(text.c_str(), nullptr) - magnitude);
      if (digits.empty() || distance < best) {
        digits = candidate;
        exponent = ce;
        best = distance;
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const int n = static_cast<int>(digits.size());
  std::string scientific(1, digits[0]);
  if (n > 1) scientific += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += tail;

  std::string fixed;
  if (exponent >= n - 1) {
    // A whole number written out: its exact digits, not rounded ones.
    char buffer[400];
    // The float 1073741824 is found as digits 10737418, yet all ten true digits are printed here.
    // 400 characters hold even the largest double, which has 309 digits.
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
    fixed = buffer;
  } else if (exponent >= 0) {
    fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
  } else {
    // Digits "5" with exponent -3 need two zeros after the point: "0.005".
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  // Equal length goes to the fixed form: "0.005" beats "5e-03", but "5e-04" beats "0.0005".
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

// Optional '-', digits with at most one point (at least one digit), then an
// optional exponent with its own digits.
bool IsDecimal(std::string_view s) {
  // Takes "5.", ".5" and "-3e+2"; refuses an empty text, "+1", "1e" and anything with spaces.
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  size_t mantissa = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') ++mantissa;
    else if (s[i] == '.' && !point) point = true;
    else break;
  }
  if (mantissa == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponentDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == s.size();
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
  // Checked first because strtof and strtod would also accept leading spaces, hexadecimal, "inf"
  // and "nan", and would stop silently at trailing text.
  if (!IsDecimal(text)) return std::nullopt;
  // A string_view need not end in a zero byte, which the C functions need.
  const std::string copy(text);
  const T value = ReadBack<T>(copy);
  if (std::isinf(value)) return std::nullopt;  // beyond the range
  return value;
}

}  // namespace

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
namespace {
template <typename T>
std::string Standard(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminator, so the length comes from result.ptr.
  return std::string(buffer, result.ptr);
}
}  // namespace
std::string FormatShortest(float value) { return Standard(value); }
std::string FormatShortest(double value) { return Standard(value); }
#else
std::string FormatShortest(float value) { return Shortest(value); }
std::string FormatShortest(double value) { return Shortest(value); }
#endif
// Runs the search in every build, so its output can be had even where FormatShortest uses
// to_chars.
std::string SearchShortest(float value) { return Shortest(value); }
std::string SearchShortest(double value) { return Shortest(value); }
std::optional<float> ParseFloat(std::string_view text) { return Parse<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return Parse<double>(text); }

}  // namespace engine
