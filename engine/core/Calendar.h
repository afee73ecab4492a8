// Dates and clock times on the civil (Gregorian) calendar, counted by our own
// small arithmetic instead of the C library's time-zone machinery: "twelve
// days later" is the same clock time on the date twelve days on, in any year.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length
  int hour = 0;
  int minute = 0;
  int second = 0;

  /// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS", a space or a 'T' in the
  /// middle; nothing unless it is a real date (1970 to 9999) and time.
  static std::optional<LocalDateTime> Parse(std::string_view text);
  /// "YYYY-MM-DD HH:MM:SS".
  std::string ToString() const;

  /// The same clock time `days` later (earlier when negative).
  LocalDateTime PlusDays(int64_t days) const;
  LocalDateTime PlusSeconds(int64_t seconds) const;

  auto operator<=>(const LocalDateTime&) const = default;
};

namespace calendar {
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
/// Days from 1970-01-01 to the date (negative before it).
int64_t DaysFromCivil(int year, int month, int day);
/// The date `days` after 1970-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day);
}  // namespace calendar

}  // namespace engine
