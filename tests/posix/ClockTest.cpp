#include "posix/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>

#include "console/Random.h"

namespace morvidan {
namespace {

TEST(Clock, TimeOfDayInHundredths) {
  struct Case {
    int hour, minute, second;
    long nanoseconds;
    float seconds;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0.0},
      {0, 0, 0, 9'999'999, 0.0},  // below a hundredth
      {0, 0, 0, 10'000'000, 0.01f},
      {0, 0, 1, 990'000'000, 1.99f},
      {12, 34, 56, 780'000'000, 45296.78f},
      {23, 59, 59, 999'999'999, 86399.99f},
  };
  for (const Case& c : cases) {
    std::tm local{};
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_sec = c.second;
    // The reading is the single-precision value itself, not the nearest double.
    EXPECT_EQ(secondsSinceMidnight(local, c.nanoseconds), static_cast<double>(c.seconds))
        << c.hour << ":" << c.minute << ":" << c.second << " +" << c.nanoseconds;
  }
}

// A reseed mixes the top bits of the reading as a double: a reading kept in
// double precision would seed differently at about one time in twenty-five.
TEST(Clock, ReseedsFromTheSinglePrecisionReading) {
  std::tm local{};
  local.tm_hour = 12;
  local.tm_min = 34;
  local.tm_sec = 56;
  Random fromClock;
  fromClock.reseed(secondsSinceMidnight(local, 780'000'000));
  Random fromSingle;
  fromSingle.reseed(45296.78f);
  Random fromDouble;
  fromDouble.reseed(45296.78);
  ASSERT_NE(fromSingle.state(), fromDouble.state());
  EXPECT_EQ(fromClock.state(), fromSingle.state());
  EXPECT_EQ(fromClock.unit(), fromSingle.unit());
}

TEST(Clock, RealReadingsAdvanceWithTime) {
  double first = secondsSinceMidnight();
  sleepUntil(Deadline::after(0.2));
  double second = secondsSinceMidnight();
  ASSERT_GE(first, 0.0);
  ASSERT_LT(second, 86400.0);
  if (second < first) GTEST_SKIP() << "midnight passed";
  // Hundredths in single precision: a reading may stand up to 0.008 s off.
  EXPECT_GE(second - first, 0.2 - 0.01 - 0.008) << "a busy machine may only make it longer";
  EXPECT_EQ(static_cast<double>(static_cast<float>(std::round(second * 100)) / 100.0f), second);
}

TEST(Deadline, PassedAndMillisecondsLeft) {
  EXPECT_TRUE(Deadline::after(0).passed());
  EXPECT_EQ(Deadline::after(0).millisecondsLeft(), 0);
  EXPECT_TRUE(Deadline::after(-5).passed());
  // Far enough that no load makes it pass while the test looks.
  Deadline later = Deadline::after(1000.25);
  EXPECT_FALSE(later.passed());
  EXPECT_GT(later.millisecondsLeft(), 990'000);
  EXPECT_LE(later.millisecondsLeft(), 1'000'250);
  EXPECT_EQ(Deadline::after(1e300).millisecondsLeft(), INT_MAX);
}

// How much later than its deadline a sleep ends is up to the machine's load
// (and measured by ./bench); that it never ends early is not.
TEST(Deadline, SleepNeverEndsEarly) {
  for (double seconds : {0.0, 0.0005, 0.01, 0.05}) {
    auto start = std::chrono::steady_clock::now();
    Deadline deadline = Deadline::after(seconds);
    sleepUntil(deadline);
    std::chrono::duration<double> slept = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(deadline.passed());
    EXPECT_GE(slept.count(), seconds);
  }
}

}  // namespace
}  // namespace morvidan
