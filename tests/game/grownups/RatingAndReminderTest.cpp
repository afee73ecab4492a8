// The rating prompt's countdown and store page, and the come-back reminder.
#include <cstdlib>
#include <filesystem>

#include "engine/services/ServiceLog.h"
#include "game/scenes/GrownUps.h"
#include "game/shell/BasicNotifacations.h"
#include "game/shell/RatingSystem.h"
#include "tests/game/grownups/GrownUpsFixture.h"

namespace grownups_test {
namespace {

using engine::Prefs;
using engine::ServiceLog;
using game::RatingSystem;

// Plays starts of a scene that carries the rating prompt. Each Run builds a fresh scene and points
// `rating` at its prompt, while the stored counter lives on in Prefs, so several Run calls in one
// test act as several starts of the game.
class RatingTest : public GrownUpsTest {
 public:
  /// One start of a scene that carries the prompt, kept for `seconds`.
  void Run(float seconds = RatingSystem::kDelaySeconds + 0.1f, bool online = true) {
    // Set again on each run, before the scene is built, so an offline run does not leak into the
    // next one.
    engine::Services::Network().SetOffline(!online);
    Scene([this] { rating = game::AddRatingPrompt(canvas); });
    Seconds(seconds);
  }
  bool PanelShown() const { return rating->ratingPanel->ActiveSelf(); }

  // Null until a scene has been built, so PanelShown must come after Run or after a Scene call
  // that assigns it.
  RatingSystem* rating = nullptr;
};

// The stored counter before and after one run. -1 can stand for a missing key because the counts
// used here are all positive.
struct CountCase {
  const char* name;
  int before;  // -1: absent
  bool online;
  bool shown;
  int after;   // -1: absent
};

class RatingCountTest : public RatingTest, public testing::WithParamInterface<CountCase> {};

// A missing counter acts as 3: the fresh install ends at 2, just as a stored 3 does. A stored 1
// shows the panel and stays 1. Offline, nothing is counted down or shown, yet a fresh install
// still gets its starting 3 written.
TEST_P(RatingCountTest, EachQualifyingRunCountsDownAndTheLastOneShowsThePanel) {
  const CountCase& c = GetParam();
  // A negative value must not be written, because the key would then exist and the case would no
  // longer be a fresh install.
  if (c.before >= 0) Prefs::SetInt(RatingSystem::kCounterKey, c.before);
  Run(RatingSystem::kDelaySeconds + 0.1f, c.online);
  EXPECT_EQ(PanelShown(), c.shown);
  EXPECT_EQ(Prefs::HasKey(RatingSystem::kCounterKey), c.after >= 0);
  if (c.after >= 0) {
    EXPECT_EQ(Prefs::GetInt(RatingSystem::kCounterKey), c.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, RatingCountTest,
                         testing::Values(CountCase{"FreshInstall", -1, true, false, 2},
                                         CountCase{"Three", 3, true, false, 2}, CountCase{"Two", 2, true, false, 1},
                                         CountCase{"One", 1, true, true, 1},
                                         CountCase{"OneOffline", 1, false, false, 1},
                                         CountCase{"FreshOffline", -1, false, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scene is left one second early and two more seconds pass, so the clock ends one second
// beyond the delay. A wait that outlived its scene would have written the counter by then.
TEST_F(RatingTest, LeavingTheSceneBeforeThreeMinutesTouchesNothing) {
  Run(RatingSystem::kDelaySeconds - 1);
  Scene([] {});
  Seconds(2);
  EXPECT_FALSE(Prefs::HasKey(RatingSystem::kCounterKey));
}

// In the count table a stored 3 becomes 2, 2 becomes 1, and 1 shows the panel. Coming back in the
// fifth run therefore means Later left a 5: four runs take it down to 1 and the next one shows the
// panel. Rate is checked through the stored count and the single opened page.
TEST_F(RatingTest, LaterBringsThePromptBackInTheFifthRunAndRateInTheHundredth) {
  Prefs::SetInt(RatingSystem::kCounterKey, 1);
  Run();
  ASSERT_TRUE(PanelShown());
  rating->LaterButton();
  EXPECT_FALSE(PanelShown());
  int runs = 0;
  // Each Run replaces `rating`, so PanelShown asks the newest prompt. The limit of 10 ends the
  // loop if the panel does not return.
  do {
    Run();
    ++runs;
  } while (!PanelShown() && runs < 10);
  EXPECT_EQ(runs, 5);
  rating->RateButton();
  EXPECT_EQ(Prefs::GetInt(RatingSystem::kCounterKey), RatingSystem::kRatedCount);
  EXPECT_EQ(ServiceLog::Count("url", engine::StorePage::Url()), 1u);
}

struct AddressCase {
  const char* name;
  const char* address;
  bool opened;
};

class RatingAddressTest : public RatingTest, public testing::WithParamInterface<AddressCase> {};

// Rate opens the http and https addresses and stores kRatedCount. For the empty address and the
// other schemes it opens nothing and stores remindlaterCount instead, so a refused address is not
// recorded as a rating.
TEST_P(RatingAddressTest, OnlyAWebAddressIsEverOpened) {
  const AddressCase& c = GetParam();
  engine::LogCapture log;
  Scene([this] { rating = game::AddRatingPrompt(canvas); });
  rating->googleAppId = c.address;
  // Cleared after the scene is built, so the count below covers RateButton alone.
  ServiceLog::Clear();
  rating->RateButton();
  EXPECT_EQ(ServiceLog::Count("url"), c.opened ? 1u : 0u);
  EXPECT_EQ(Prefs::GetInt(RatingSystem::kCounterKey), c.opened ? RatingSystem::kRatedCount : rating->remindlaterCount);
  EXPECT_FALSE(PanelShown());
}

INSTANTIATE_TEST_SUITE_P(Addresses, RatingAddressTest,
                         testing::Values(AddressCase{"Https", "https://zorvanta.example/store", true},
                                         AddressCase{"Http", "http://zorvanta.example/store", true},
                                         AddressCase{"Empty", "", false},
                                         AddressCase{"Intent", "market://details?id=zorvanta", false},
                                         AddressCase{"Script", "javascript:alert(1)", false},
                                         AddressCase{"File", "file:///etc/passwd", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The address is emptied while the scene is being built, before the delay has run. Exactly one
// error over the whole wait shows that the address is looked at once, not on each frame.
TEST_F(RatingTest, AnEmptyStoreAddressIsReportedAsAnErrorAtTheCheck) {
  engine::LogCapture log;
  Scene([this] {
    rating = game::AddRatingPrompt(canvas);
    rating->googleAppId.clear();
  });
  Seconds(RatingSystem::kDelaySeconds + 0.1f);
  EXPECT_EQ(log.Count("Rating System: Please set up google app id"), 1u);
  EXPECT_TRUE(Prefs::HasKey(RatingSystem::kCounterKey));  // the rest goes on
}

// The button's own listener is invoked here, not RateButton, which opens the store directly in the
// tests above. The listener has to raise the Parental Gate first, with the confirm step still
// hidden and no address opened.
TEST_F(RatingTest, TheRateControlReachesTheStoreOnlyThroughTheGate) {
  Scene([this] { rating = game::AddRatingPrompt(canvas); });
  // Switched on by hand, so the test need not wait out the delay and the countdown.
  rating->ratingPanel->SetActive(true);
  GameObject* card = rating->ratingPanel->FindChild("Card");
  card->FindChild("Rate Button")->GetComponent<engine::ui::Button>()->onClick.Invoke();
  EXPECT_FALSE(card->FindChild("Store Confirm")->ActiveSelf());
  EXPECT_TRUE(world().FindByPath("Canvas/Parental Gate")->ActiveSelf());
  EXPECT_EQ(ServiceLog::Count("url"), 0u);
}

// The reminder ------------------------------------------------------------------------

engine::LocalDateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return {year, month, day, hour, minute, second};
}

struct FireCase {
  const char* name;
  engine::LocalDateTime now;
  const char* expected;
};

class ReminderTimeTest : public testing::TestWithParam<FireCase> {};

// Twelve days have to carry over month and year ends. 20 February gives day 32, which is 3 March
// when February has 29 days and 4 March when it has 28. 25 December gives day 37, which is 6
// January.
TEST_P(ReminderTimeTest, TheReminderFiresAtTheSameClockTimeTwelveDaysLater) {
  EXPECT_EQ(game::BasicNotifacations::FireAt(GetParam().now), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Days, ReminderTimeTest,
                         testing::Values(FireCase{"Day1", At(2024, 1, 1, 10, 0), "2024-01-13 10:00:00"},
                                         FireCase{"LeapFebruary", At(2024, 2, 20, 8, 30), "2024-03-03 08:30:00"},
                                         FireCase{"PlainFebruary", At(2023, 2, 20, 8, 30), "2023-03-04 08:30:00"},
                                         FireCase{"NewYear", At(2024, 12, 25, 23, 59, 30), "2025-01-06 23:59:30"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two starts leave two reminders with the same due time, so a new start neither cancels nor
// replaces the earlier one. The channel, by contrast, is listed once after both starts.
TEST_F(GrownUpsTest, EveryStartAddsOneReminderOnTheDefaultChannel) {
  for (int start = 0; start < 2; ++start)
    Scene([this] { canvas->AddComponent<game::BasicNotifacations>(); });
  Frames(1);
  const auto& service = engine::Services::Notifications();
  const auto scheduled = service.Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  // The headless device clock starts at its fixed moment, 2026-06-01 10:00.
  const std::string due = "2026-06-13 10:00:00";
  EXPECT_EQ(game::BasicNotifacations::FireAtFromNow(), due);
  for (const auto& s : scheduled) {
    EXPECT_EQ(s.channelId, "channel_id");
    EXPECT_EQ(s.notification.title, "Builder Tobrik misses you!");
    EXPECT_EQ(s.notification.text, "Build him something to cheer him up.");
    EXPECT_EQ(s.notification.smallIcon, "icon");
    EXPECT_EQ(s.notification.largeIcon, "logo");
    EXPECT_EQ(s.notification.fireAt, due);
  }
  const auto channels = service.Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].id, "channel_id");
  EXPECT_EQ(channels[0].name, "Default Channel");
  EXPECT_EQ(channels[0].description, "Generic notification");
  EXPECT_EQ(channels[0].importance, engine::NotificationChannel::Importance::Default);
}

}  // namespace
}  // namespace grownups_test
