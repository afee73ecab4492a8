/*
 * Converts between civil dates and day counts from 1970-01-01, and builds date parsing and date
 * arithmetic on that pair. Moving a date by days turns it into a count, adds, and turns the sum
 * back, so month ends, leap days and negative steps need no cases of their own. Moving by seconds
 * splits off whole days first and hands them to the day step. Parsing is strict about both layout
 * and range, while the arithmetic does not check the fields it is given.
 */
#include "engine/core/Calendar.h"

#include <cstdio>

namespace engine {

namespace calendar {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A month outside 1 to 12 has 0 days, so no day number can pass a check against it.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Howard Hinnant's days-from-civil: years start in March, so the leap day
// is the last day of its year and eras of 400 years repeat exactly.
int64_t DaysFromCivil(int year, int month, int day) {
  const int64_t y = static_cast<int64_t>(year) - (month <= 2);
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // gives -400 / 400 = era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  // Months count from March as 0, and (153 * m + 2) / 5 gives the days before month m: 0 for
  // March, 31 for April, 61 for May.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and 719468 moves day 0 to 1970-01-01. That date has y = 1969, era 4,
  // year 369 and day 306 of its year: 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // The corrections take out the leap days before dividing by 365. For the era's last day, 146096
  // - 100 + 4 - 1 = 145999 gives year 399, where plain division would give 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

}  // namespace calendar

namespace {

/// Exactly `count` digits at `at`, as a number; -1 otherwise.
int Digits(std::string_view text, size_t at, size_t count) {
  // Signs and spaces are not accepted, and the -1 fails each range check in Parse, so a malformed
  // field needs no separate test there.
  if (at + count > text.size()) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  // YYYY-MM-DD HH:MM[:SS]
  if ((text.size() != 16 && text.size() != 19) || text[4] != '-' || text[7] != '-' ||
      (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || (text.size() == 19 && text[16] != ':'))
    return std::nullopt;
  LocalDateTime t;
  t.year = Digits(text, 0, 4);
  t.month = Digits(text, 5, 2);
  t.day = Digits(text, 8, 2);
  t.hour = Digits(text, 11, 2);
  t.minute = Digits(text, 14, 2);
  t.second = text.size() == 19 ? Digits(text, 17, 2) : 0;
  // The day is held against the real month length, so 2023-02-29 is refused and 2024-02-29 is
  // accepted.
  if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > calendar::DaysInMonth(t.year, t.month))
    return std::nullopt;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) return std::nullopt;
  return t;
}

std::string LocalDateTime::ToString() const {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return text;
}

LocalDateTime LocalDateTime::PlusDays(int64_t days) const {
  LocalDateTime t = *this;
  calendar::CivilFromDays(calendar::DaysFromCivil(year, month, day) + days, t.year, t.month, t.day);
  return t;
}

LocalDateTime LocalDateTime::PlusSeconds(int64_t seconds) const {
  constexpr int64_t kDay = 24 * 60 * 60;
  int64_t ofDay = hour * 3600 + minute * 60 + second + seconds;
  int64_t days = ofDay / kDay;
  ofDay %= kDay;
  // The remainder keeps the sign of the sum, so a negative one borrows a day: 00:00:10 minus 20
  // seconds is -10, which becomes 86390, or 23:59:50 on the day before.
  if (ofDay < 0) {
    ofDay += kDay;
    --days;
  }
  LocalDateTime t = PlusDays(days);
  t.hour = static_cast<int>(ofDay / 3600);
  t.minute = static_cast<int>(ofDay / 60 % 60);
  t.second = static_cast<int>(ofDay % 60);
  return t;
}

}  // namespace engine
