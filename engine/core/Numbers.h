// Numbers as text, the same on every compiler the game is built with: saved
// buildings and preferences must read back bit-identical and look the same
// byte for byte whether a native or a browser build wrote them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The shortest text that reads back as exactly `value`, in the form
/// std::to_chars(first, last, value) gives: fixed or scientific, whichever is
/// shorter (fixed on a tie). Infinities and NaN come out as "inf" and "nan".
/// It is std::to_chars itself where the standard library has it for floating
/// point, and SearchShortest where it does not (the browser's library).
std::string FormatShortest(float value);
std::string FormatShortest(double value);

/// The same text found by trying precisions with printf until one reads back
/// exactly: slower, but needs nothing beyond C's own formatting.
std::string SearchShortest(float value);
std::string SearchShortest(double value);

/// Reads a whole decimal number (optional '-', digits, point, exponent; no
/// spaces, no '+', no hex), the way std::from_chars does. Nothing when the
/// text is not such a number or lies beyond the type's range.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine
