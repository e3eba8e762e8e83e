/*
 * Drives the platform services without a real system behind them and checks what they leave
 * behind: records that can be read back through accessors, and tab-separated lines in the console
 * handed to them. The fixture gives each test a new console and a new services object, so counts,
 * ids and line positions start afresh. The last test stands apart and compares two readings of the
 * process's memory around a large allocation.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform_services.h"

namespace eng {
namespace {

class PlatformServicesTest : public ::testing::Test {
protected:
    // Must stay above platform: members are built in the order they are declared, and platform is
    // constructed from this console.
    Console console{false};
    PlatformServices platform{console};
};

TEST_F(PlatformServicesTest, OpenUrlRecordsAddressesAndIgnoresEmptyOnes) {
    // Skipped entries stand before and between recorded ones, so a skip must neither end the
    // recording nor leave a gap in it.
    const struct {
        std::string address;
        bool recorded;
    } cases[] = {{"", false}, {"https://store.example.invalid/brakel-vs-tovin", true}, {"", false},
                 {"https://store.example.invalid/quillo", true}};
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        platform.openURL(c.address);  // headless: never handed to the system
        if (c.recorded) expected.push_back(c.address);
    }
    EXPECT_EQ(platform.openedURLs(), expected);
    // Fatal on a mismatch, because the loop below indexes the console lines by the size of
    // expected.
    ASSERT_EQ(console.lines().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(console.lines()[i], "openURL\t" + expected[i]);
}

TEST_F(PlatformServicesTest, NotificationIsRecordedWithItsExactFields) {
    const int first = platform.scheduleNotification(
        {"Brakel vs Tovin !", 1, "alarm.caf", {{"msg", "bar"}}, std::nullopt});
    const int second = platform.scheduleNotification({"later", 0, "", {}, 60000});
    EXPECT_NE(first, second);

    ASSERT_EQ(platform.notifications().size(), 2u);
    const ScheduledNotification& n = platform.notifications()[0];
    EXPECT_EQ(n.id, first);
    EXPECT_EQ(n.notification.alert, "Brakel vs Tovin !");
    EXPECT_EQ(n.notification.badge, 1);
    EXPECT_EQ(n.notification.sound, "alarm.caf");
    EXPECT_EQ(n.notification.custom, (std::map<std::string, std::string>{{"msg", "bar"}}));
    EXPECT_EQ(n.notification.timeMs, std::nullopt);
    EXPECT_EQ(platform.notifications()[1].notification.timeMs, 60000);
    // Pins the ids to 1 and 2, which the inequality above does not. The custom map has no field in
    // the line, and an absent time is written as none.
    EXPECT_EQ(console.lines(), (std::vector<std::string>{
                                   "scheduleNotification\t1\tBrakel vs Tovin !\t1\talarm.caf\tnone",
                                   "scheduleNotification\t2\tlater\t0\t\t60000"}));
}

TEST_F(PlatformServicesTest, AdvertsAndStatusBarAreRecorded) {
    bool listenerCalled = false;
    platform.initAds("admob", "ca-app-pub-0000000000000000/0000000000",
                     [&](const std::string&) { listenerCalled = true; });
    platform.showAd("interstitial", 0, 0);
    // A fraction and a negative, so rounding to whole numbers or clamping at zero would show.
    platform.showAd("interstitial", 10.5, -2);
    platform.hideStatusBar();

    ASSERT_EQ(platform.adInits().size(), 1u);
    EXPECT_EQ(platform.adInits()[0].provider, "admob");
    EXPECT_EQ(platform.adInits()[0].adUnitId, "ca-app-pub-0000000000000000/0000000000");
    ASSERT_EQ(platform.adShows().size(), 2u);
    EXPECT_EQ(platform.adShows()[1].format, "interstitial");
    EXPECT_EQ(platform.adShows()[1].x, 10.5);
    EXPECT_EQ(platform.adShows()[1].y, -2);
    EXPECT_EQ(platform.statusBarHides(), 1);
    EXPECT_FALSE(listenerCalled);
    EXPECT_TRUE(console.contains("showAd\tinterstitial\t10.5\t-2"));
}

TEST(PlatformInfo, NameAndResidentMemoryInKilobytes) {
    Console console(false);
    EXPECT_EQ(PlatformServices(console).platformName(), "Linux");

    const double before = PlatformServices::processMemoryKb();
    EXPECT_GT(before, 1000.0);        // a running test program holds more than a megabyte
    EXPECT_LT(before, 16.0 * 1024 * 1024);  // and less than 16 GB
    // Touching 64 MB makes them resident: the figure must move by about 65536 KB, not pages or bytes.
    std::vector<char> block(64u << 20, 1);
    // Counted in 4 KB pages the rise would be about 16384, under the lower bound; in bytes about
    // 67 million, over the upper one.
    const double after = PlatformServices::processMemoryKb();
    // Reading an element gives the block a use; without one an optimiser may drop the allocation.
    EXPECT_GT(after - before, 60000.0) << static_cast<int>(block[12345]);
    EXPECT_LT(after - before, 80000.0);
}

}  // namespace
}  // namespace eng
