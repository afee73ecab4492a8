/*
 * Covers date arithmetic on LocalDateTime, the strict reading of its text form, and the
 * DeviceClock of a headless engine. The calendar tests work on plain values and need no engine.
 * The clock test takes one from the fixture, because time there moves with the frames stepped and
 * not with the real clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Calendar.h"
#include "engine/core/DeviceClock.h"
#include "support/EngineFixture.h"

using engine::LocalDateTime;

namespace {

TEST(CalendarTest, DaysLaterKeepTheClockTimeOverMonthsYearsAndLeapDays) {
  struct Case {
    const char* from;
    int64_t days;
    const char* expected;
  };
  // The row with -12 days undoes the first one, so both directions cross the same year's end.
  const Case cases[] = {
      {"2026-12-25 09:30:00", 12, "2027-01-06 09:30:00"},  {"2026-12-31 23:59:59", 1, "2027-01-01 23:59:59"},
      {"2024-02-28 12:00:00", 1, "2024-02-29 12:00:00"},   {"2023-02-28 12:00:00", 1, "2023-03-01 12:00:00"},
      {"2000-02-20 07:00:00", 12, "2000-03-03 07:00:00"},  // every 400 years a leap year
      {"2100-02-20 07:00:00", 12, "2100-03-04 07:00:00"},  // a century is not
      {"2027-01-06 09:30:00", -12, "2026-12-25 09:30:00"}, {"1970-01-01 00:00:00", 20'000, "2024-10-04 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " + " + std::to_string(c.days));
    auto from = LocalDateTime::Parse(c.from);
    ASSERT_TRUE(from);
    EXPECT_EQ(from->PlusDays(c.days).ToString(), c.expected);
  }
}

TEST(CalendarTest, SecondsCarryIntoTheNextDayAndBack) {
  const LocalDateTime newYearsEve{2026, 12, 31, 23, 59, 30};
  EXPECT_EQ(newYearsEve.PlusSeconds(45).ToString(), "2027-01-01 00:00:15");
  // 365 days of 86,400 seconds back from the end of 2026 cross no 29 February, so the result is
  // the same day and time in 2025.
  EXPECT_EQ(newYearsEve.PlusSeconds(-86'400 * 365).ToString(), "2025-12-31 23:59:30");
  EXPECT_EQ((LocalDateTime{2027, 1, 1, 0, 0, 5}.PlusSeconds(-10).ToString()), "2026-12-31 23:59:55");
}

TEST(CalendarTest, OnlyRealDatesAndTimesAreRead) {
  // Seconds may be left out and then count as 0, and either a space or a "T" may stand between
  // date and time.
  EXPECT_EQ(LocalDateTime::Parse("2026-12-25 09:30"), (LocalDateTime{2026, 12, 25, 9, 30, 0}));
  EXPECT_EQ(LocalDateTime::Parse("2024-02-29T23:59:59"), (LocalDateTime{2024, 2, 29, 23, 59, 59}));
  // The last day of 1969 is a real date but is refused too. One-digit months, trailing text,
  // another separator and a date without a time also fail.
  for (const char* bad : {"2023-02-29 10:00", "2026-04-31 10:00", "2026-13-01 10:00", "2026-00-10 10:00",
                          "2026-01-01 24:00", "2026-01-01 10:60", "2026-01-01 10:00:60", "1969-12-31 23:59",
                          "2026-1-01 10:00", "2026-01-01 10:00x", "2026-01-01_10:00", "2026-01-01", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(LocalDateTime::Parse(bad));
  }
}

class DeviceClockTest : public testing_support::EngineTest {};

TEST_F(DeviceClockTest, HeadlessTheClockStartsAtItsMomentAndRunsWithTheFrames) {
  EXPECT_EQ(engine::DeviceClock::Now(), engine::DeviceClock::kHeadlessStart);
  Frames(90);  // one and a half seconds
  // The text shows whole seconds, so 1.5 s after the start reads as :01.
  EXPECT_EQ(engine::DeviceClock::Now().ToString(), "2026-06-01 10:00:01");

  // The old engine goes first, since the new start moment is an option that StartEngine has to
  // pick up.
  engine.reset();
  options.clockStart = LocalDateTime{2026, 12, 31, 23, 59, 59};
  StartEngine();
  Frames(66);  // 1.1 s
  EXPECT_EQ(engine::DeviceClock::Now().ToString(), "2027-01-01 00:00:00");
}

}  // namespace
