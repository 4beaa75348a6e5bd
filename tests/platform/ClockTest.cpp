/*
 * Tests the tick count and the wall clock through their replaceable sources, and the default tick
 * against the system's monotonic clock. A tick source stays in place after the call that sets it,
 * so the tests put the default back, through the end of a ManualClock's scope or an empty source.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "tests/support/ScopedEnv.h"

namespace pellimore {
namespace {

Tick MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The sum is made in a wider type and then cut to a Tick: 5 s and 250,000,000 ns give 5250.
  return static_cast<Tick>(static_cast<unsigned long long>(now.tv_sec) * 1000u +
                           static_cast<unsigned long long>(now.tv_nsec) / 1000000u);
}

TEST(Clock, DefaultTickIsMonotonicMilliseconds) {
  const Tick before = MonotonicNow();
  const Tick tick = GetTickCount();
  const Tick after = MonotonicNow();
  // Differences modulo 2^32, as everywhere else: true even if the count wraps meanwhile.
  EXPECT_LE(static_cast<Tick>(tick - before), static_cast<Tick>(after - before));
}

TEST(Clock, ManualClockDrivesTheSeamAndRestoresIt) {
  {
    ManualClock clock(0xFFFFFFF0u);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    // 0xFFFFFFF0 plus 0x20 passes 2^32 and leaves 0x10.
    clock.Advance(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
  }
  const Tick restored = GetTickCount();
  EXPECT_LE(static_cast<Tick>(MonotonicNow() - restored), 1000u);
}

TEST(Clock, EmptySourceRestoresTheDefault) {
  SetTickSource([] { return Tick{42}; });
  EXPECT_EQ(GetTickCount(), 42u);
  SetTickSource({});
  EXPECT_LE(static_cast<Tick>(MonotonicNow() - GetTickCount()), 1000u);
}

TEST(Clock, LocalTimeComesFromTheWallClockSeam) {
  test_support::ScopedEnv tz("TZ", "UTC");
  // Makes the C library take up the new TZ before the conversion.
  tzset();
  ManualClock clock(1000, 86400 * 366);  // 2 January 1971, midnight
  EXPECT_EQ(CurrentTime(), 86400 * 366);
  const std::tm local = CurrentLocalTime();
  EXPECT_EQ(local.tm_year, 71);
  EXPECT_EQ(local.tm_mon, 0);
  EXPECT_EQ(local.tm_mday, 2);
  EXPECT_EQ(local.tm_hour, 0);
}

}  // namespace
}  // namespace pellimore
