/*
 * Checks the random generator and the clock. Random must give a fixed sequence and leave a fixed
 * RandSeed for a known seed, and Randomize takes its seed from a source that tests can set. Now
 * gives local time as fractional days, SetClock can replace it, and the millisecond conversions
 * must round-trip exactly. GetTickCount must advance in milliseconds.
 */
#include "platform/rtl/clock.h"
#include "platform/rtl/random.h"

#include <ctime>
#include <gtest/gtest.h>

namespace {

TEST(Random, DrawsFollowTheGeneratorForAKnownSeed)
{
    rtl::RandSeed = 0x12345678;
    const uint32_t expected[] = {7, 4, 8, 9, 8, 8};
    for (const uint32_t value : expected)
        EXPECT_EQ(rtl::Random(10), value);
    // Checking the seed after six draws pins how the state is updated, not just what is drawn.
    EXPECT_EQ(rtl::RandSeed, 0xE28F6D7Au);

    rtl::RandSeed = 0;
    EXPECT_EQ(rtl::Random(1000), 0u);
    EXPECT_EQ(rtl::Random(1000), 31u);
    EXPECT_EQ(rtl::Random(1000), 861u);
    EXPECT_EQ(rtl::Random(1), 0u);
    const uint32_t widest = rtl::Random(0xFFFFFFFFu);
    EXPECT_EQ(widest, rtl::RandSeed - 1u); // the upper half of k * seed
}

TEST(Random, ReseedTakesTheSourceAndTheCounterAgain)
{
    rtl::SetReseedSource([] { return 4242u; });
    rtl::Randomize();
    EXPECT_EQ(rtl::RandSeed, 4242u);

    // An empty function gives the default source back, after which two calls in a row must give
    // different seeds.
    rtl::SetReseedSource({});
    rtl::Randomize();
    const uint32_t first = rtl::RandSeed;
    rtl::Randomize();
    EXPECT_NE(rtl::RandSeed, first); // nanoseconds of the counter moved on
}

TEST(Clock, NowIsLocalTimeInDaysSince1899)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is the local offset east of UTC in seconds, so this is local days; 25569 is the
    // value the formula gives at the Unix epoch with no offset.
    const double expected = 25569.0 + static_cast<double>(now + local.tm_gmtoff) / 86400.0;
    // The tolerance is two seconds expressed in days.
    EXPECT_NEAR(rtl::Now(), expected, 2.0 / 86400.0);
}

TEST(Clock, TestsSetTheClockAndMillisecondsAreExact)
{
    rtl::SetClock([] { return rtl::MsToDateTime(3'900'000'000'123); });
    EXPECT_EQ(rtl::DateTimeToMs(rtl::Now()), 3'900'000'000'123);
    // An empty function restores the system clock, which must lie past day 40000.
    rtl::SetClock({});
    EXPECT_GT(rtl::Now(), 40000.0);

    // A date-time a hair off a whole millisecond rounds to it.
    const double t = 45000.5 + 0.4 / rtl::MsPerDay;
    // t is 0.4 ms past day 45000.5, which rounds down to 45000.5 × 86,400,000 = 3,888,043,200,000
    // ms.
    EXPECT_EQ(rtl::DateTimeToMs(t), 45000.5 * 86400000);
    EXPECT_EQ(rtl::DateTimeToMs(rtl::MsToDateTime(rtl::DateTimeToMs(t) + 40)) - rtl::DateTimeToMs(t), 40);
}

TEST(Clock, TickCountRuns)
{
    const uint32_t start = rtl::GetTickCount();
    timespec pause{0, 20'000'000};
    nanosleep(&pause, nullptr);
    const uint32_t elapsed = rtl::GetTickCount() - start;
    // The 20 ms pause allows one millisecond for where tick boundaries fall; the upper bound is 2
    // s.
    EXPECT_GE(elapsed, 19u);
    EXPECT_LT(elapsed, 2000u);
}

} // namespace
