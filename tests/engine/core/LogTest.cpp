/*
 * Writes 25 lines more than the log keeps, then checks what is left, what is counted, and what
 * captures opened before and after can see.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using engine::Log;

class LogTest : public testing_support::EngineTest {};

TEST_F(LogTest, TheMemoryKeepsTheMostRecentLinesAndCountsTheRest) {
  // Also sets the counters back; otherwise lines from the engine's start would be included in
  // Written().
  Log::ClearLines();
  engine::LogCapture early;
  const size_t total = Log::kKeptLines + 25;
  for (size_t i = 0; i < total; ++i) Log::Info("line " + std::to_string(i));
  ASSERT_EQ(Log::Lines().size(), Log::kKeptLines);
  EXPECT_EQ(Log::Written(), total);
  EXPECT_EQ(Log::Dropped(), 25u);
  EXPECT_EQ(Log::Lines().front().text, "line 25");
  EXPECT_EQ(Log::Lines().back().text, "line " + std::to_string(total - 1));
  // A capture older than the ring sees what is still kept, oldest first.
  EXPECT_EQ(early.Texts().size(), Log::kKeptLines);
  EXPECT_EQ(early.Texts().front(), "line 25");

  // Opened on a full ring, so it must skip all the kept lines and report only what follows.
  engine::LogCapture late;
  Log::Error("after");
  EXPECT_EQ(late.Texts(), std::vector<std::string>{"after"});
}
