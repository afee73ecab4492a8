/*
 * Checks the requests a program hands to the desktop: sharing files, opening web addresses,
 * showing a folder and scheduling notifications. Accepted requests are recorded in the service
 * log, and the tests read their outcome there. Refused ones return false or 0, leave that log
 * unchanged and write a line to the ordinary log, which a LogCapture counts.
 */
#include <filesystem>
#include <string>

#include "engine/core/FileAccess.h"
#include "engine/services/ServiceLog.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Installs headless services without a renderer, since nothing here is drawn.
class RequestsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Services::Install(*engine, {.headless = true, .offline = false});
  }
};

}  // namespace

TEST_F(RequestsTest, SharingAFileIsRecordedAndAMissingOneRefused) {
  const std::string photo = root + "/My House.png";
  // The content is not a real PNG; the share goes by the file being there, not by what it holds.
  ASSERT_TRUE(FileAccess::WriteAllText(photo, "png"));
  LogCapture log;
  EXPECT_TRUE(Services::Share().ShareFile(photo, "My house", "Look what I built"));
  EXPECT_TRUE(log.Contains("Shared " + photo));
  ASSERT_EQ(ServiceLog::Count("share"), 1u);
  EXPECT_EQ(ServiceLog::Entries().back().details, photo + " | My house | Look what I built");

  // Three ways of not being a file: a path with nothing there, an existing folder and an empty
  // path. The count after the loop shows that none of them was recorded.
  for (std::string missing : {root + "/none.png", root, std::string()}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(Services::Share().ShareFile(missing, "s", "t"));
  }
  EXPECT_EQ(ServiceLog::Count("share"), 1u);
}

TEST_F(RequestsTest, FolderAddressesCannotBeReadAsAnythingElse) {
  struct Case {
    const char* folder;
    const char* url;
  };
  // Slashes, letters, digits and hyphens stay, and the other bytes here become percent codes. The
  // percent sign is escaped too: "%41" turns into "%2541", as it would otherwise be read back as
  // "A". Text beyond ASCII is escaped byte by byte in UTF-8, so one accented letter gives two
  // codes.
  const Case cases[] = {{"/home/kid/Pictures", "file:///home/kid/Pictures"},
                        {"/tmp/a b", "file:///tmp/a%20b"},
                        {"/tmp/x#y?z&w", "file:///tmp/x%23y%3Fz%26w"},
                        {"/tmp/'q\";rm -rf", "file:///tmp/%27q%22%3Brm%20-rf"},
                        {"/tmp/%41", "file:///tmp/%2541"},
                        {"/tmp/h\xC3\xA9", "file:///tmp/h%C3%A9"}};
  for (const Case& c : cases) EXPECT_EQ(DesktopShare::FolderUrl(c.folder), c.url);
}

TEST_F(RequestsTest, OnlyWebAddressesAreOpened) {
  struct Case {
    std::string url;
    bool opens;
  };
  // To be opened, an address needs the http or https scheme, in either case of letters, and a host
  // after the slashes. A space or line break anywhere in the host refuses it.
  const Case cases[] = {{"https://zorvanta.example/store", true},
                        {"http://example.org/a?b=c#d", true},
                        {"HTTPS://EXAMPLE.ORG", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"ftp://example.org", false},
                        {"https://", false},
                        {"https:///path", false},
                        {"https://a b", false},
                        {"https://a\nb", false},
                        {"mailto:x@example.org", false},
                        {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The service log keeps growing through the loop, so each case compares with the count just
    // before it.
    const size_t before = ServiceLog::Count("url");
    LogCapture log;
    EXPECT_EQ(Services::Urls().OpenURL(c.url), c.opens);
    EXPECT_EQ(ServiceLog::Count("url"), before + (c.opens ? 1 : 0));
    EXPECT_EQ(log.Texts().size(), c.opens ? 0u : 1u);
  }
}

TEST_F(RequestsTest, TheStorePageAndAdIdsComeFromSettingsFiles) {
  EXPECT_EQ(StorePage::Url(), "https://zorvanta.example/store");
  EXPECT_TRUE(StorePage::Open());
  EXPECT_EQ(ServiceLog::Entries().back().details, "https://zorvanta.example/store");
  EXPECT_EQ(Services::BannerAdUnitId(), "desktop-banner-test");
  EXPECT_EQ(Services::InterstitialAdUnitId(), "desktop-interstitial-test");

  LogCapture log;
  // A missing key, a missing file and a name that climbs out with ".." all give the fallback,
  // which is empty unless passed in. Each also logs one line, which makes three.
  EXPECT_EQ(Settings::GetString("ads", "noSuchKey", "fallback"), "fallback");
  EXPECT_EQ(Settings::GetString("noSuchFile", "key"), "");
  EXPECT_EQ(Settings::GetString("../Settings/ads", "bannerAdUnitId"), "");
  EXPECT_EQ(log.Texts().size(), 3u);
}

TEST_F(RequestsTest, NotificationsAreScheduledListedAndCancelled) {
  auto& notes = Services::Notifications();
  ASSERT_TRUE(notes.RegisterChannel({"reminders", "Reminders", NotificationChannel::Importance::Default,
                                     "A nudge to come back and build"}));
  // 86400 seconds are one day. A notification is timed either by such a delay or, as the next one
  // is, by a written date and time.
  const int soon = notes.SendNotification({.title = "Come and build!", .text = "Your house misses you",
                                           .smallIcon = "icon_small", .largeIcon = "icon_large",
                                           .fireInSeconds = 86400},
                                          "reminders");
  const int later = notes.SendNotification({.title = "Weekend", .fireAt = "2031-06-07 10:00"}, "reminders");
  // Real ids are above 0, which leaves 0 free to mean that a notification was refused.
  EXPECT_GT(soon, 0);
  EXPECT_GT(later, soon);

  LogCapture log;
  EXPECT_EQ(notes.SendNotification({.title = "Lost"}, "no-such-channel"), 0);
  // A word, a day that February does not have, an hour past 23 and a valid time with text after
  // it: the whole string has to be a real date and time.
  for (const char* bad : {"tomorrow", "2031-02-30 10:00", "2031-06-07 25:00", "2031-06-07 10:00 junk"})
    EXPECT_EQ(notes.SendNotification({.title = "Bad time", .fireAt = bad}, "reminders"), 0) << bad;
  // One line for the unknown channel and one for each of the four bad times.
  EXPECT_EQ(log.Texts().size(), 5u);

  auto scheduled = notes.Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].id, soon);
  EXPECT_EQ(scheduled[0].notification.largeIcon, "icon_large");
  EXPECT_EQ(scheduled[1].notification.fireAt, "2031-06-07 10:00");
  EXPECT_EQ(ServiceLog::Count("notifications", "scheduled"), 2u);

  notes.CancelAll();
  EXPECT_TRUE(notes.Scheduled().empty());
  // The entry records how many were dropped: the two accepted ones, as the refused ones had not
  // been scheduled.
  EXPECT_EQ(ServiceLog::Entries().back().details, "cancelled all (2)");
}
