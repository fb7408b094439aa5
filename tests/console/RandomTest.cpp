/*
 * Checks the console's random numbers against a second calculation of the same arithmetic. The
 * first tests drive Random alone: the step from state to state, the fraction it yields, and what a
 * reseed replaces or keeps. The later ones go through randomDraw, which reseeds from the clock and
 * scales one fraction to a range, so the exact checks fix both clock and state beforehand.
 */
#include <cmath>
#include <cstdint>
#include <set>

#include "console/ConsoleFixture.h"
#include "console/Random.h"

namespace morvidan::testing {
namespace {

TEST(Random, FollowsTheGeneratorFromItsLaunchState) {
  Random random;
  EXPECT_EQ(random.state(), 327680u);
  std::uint64_t state = 327680;
  for (int draw = 0; draw < 1000; ++draw) {
    state = (state * 16598013 + 12820163) % 16777216;
    double unit = random.unit();
    // Exact equality holds because the state is below 2^24 and the divisor is a power of two, so
    // the quotient fits a double without rounding.
    ASSERT_EQ(unit, static_cast<double>(state) / 16777216.0) << "draw " << draw;
    ASSERT_GE(unit, 0.0);
    ASSERT_LT(unit, 1.0);
  }
}

TEST(Random, TheFirstValueFromLaunch) {
  // 327680 is 5 * 2^16, so the product is 2^16 * (5 * 16598013 mod 256) = 241 * 65536
  // modulo 2^24; adding 12820163 and reducing gives 11837123.
  Random random;
  EXPECT_EQ(random.unit(), 11837123 / 16777216.0);
  EXPECT_EQ(random.state(), 11837123u);
}

struct Seed {
  double value;
  std::uint32_t mixedWord;  // the XOR of the double's two top 16-bit words
};

TEST(Random, ReseedReplacesBits8To23AndKeepsTheLowByte) {
  // 1.0 is 3FF0 0000 0000 0000; 1 + 2^-5 puts 8000 into the second word,
  // 1 + 2^-20 puts 0001 there, 1 + 2^-21 only touches the lower words.
  for (Seed seed : {Seed{1.0, 0x3FF0}, Seed{-2.0, 0xC000}, Seed{0.0, 0x0000}, Seed{1.0 + std::ldexp(1.0, -5), 0xBFF0},
                    Seed{1.0 + std::ldexp(1.0, -20), 0x3FF1}, Seed{1.0 + std::ldexp(1.0, -21), 0x3FF0}}) {
    Random random;
    random.setState(0x1234AB);
    random.reseed(seed.value);
    // For 1 + 2^-5 the words 3FF0 and 8000 give BFF0, so the state becomes BFF0AB and the 1234 set
    // before is gone.
    EXPECT_EQ(random.state(), (seed.mixedWord << 8) | 0xABu) << "seed " << seed.value;
  }
}

TEST(Random, TheSameSeedNeedNotGiveTheSameNextValue) {
  Random random;
  random.reseed(36000.25);
  double first = random.unit();
  // The launch state ends in byte 00 and the draw leaves C3 there, so the same seed now meets
  // another low byte. The multiplier is odd, so two different states cannot step to the same one.
  random.reseed(36000.25);
  EXPECT_NE(random.unit(), first) << "the low byte carries over from the draw before";
}

using RandomDraw = ConsoleFixture;

TEST_F(RandomDraw, StaysInsideItsRangeOverManyClockValues) {
  struct Range {
    int n;
    int base;
  };
  for (Range range : {Range{5, 1}, Range{301, 500}}) {
    std::set<int> seen;
    for (int tick = 0; tick < 20000; ++tick) {
      platform.setNow(tick * 4.33);
      int value = console.randomDraw(range.n, range.base);
      ASSERT_GE(value, range.base) << "at tick " << tick;
      ASSERT_LE(value, range.base + range.n - 1) << "at tick " << tick;
      seen.insert(value);
    }
    EXPECT_EQ(*seen.begin(), range.base);
    EXPECT_EQ(*seen.rbegin(), range.base + range.n - 1);
    // The integer division asks for more than 4 of the 5 values and more than 270 of the 301.
    EXPECT_GT(static_cast<int>(seen.size()), range.n * 9 / 10) << "draws from " << range.base;
  }
}

TEST_F(RandomDraw, ReseedsFromTheClockBeforeEveryDraw) {
  HeadlessPlatform otherPlatform;
  Console other{otherPlatform};
  platform.readCost = 0;
  otherPlatform.readCost = 0;
  platform.setNow(4000.5);
  otherPlatform.setNow(4000.5);
  console.random().setState(0x000011);
  other.random().setState(0xFFFF11);
  EXPECT_EQ(console.randomDraw(1000000, 0), other.randomDraw(1000000, 0))
      << "the clock's word replaces everything but the low byte";

  Random expected;
  expected.setState(0x000011);
  expected.reseed(4000.5);
  console.random().setState(0x000011);
  EXPECT_EQ(console.randomDraw(301, 500), 500 + static_cast<int>(std::floor(expected.unit() * 301)));
}

TEST_F(RandomDraw, TakesTheProductInSinglePrecision) {
  // From this state and clock the unit times 34 falls just below 21 in
  // double precision and rounds to 21 in single precision.
  platform.readCost = 0;
  platform.setNow(747.90);
  Random expected;
  expected.setState(2077751);
  // Takes the time through the console, so that both generators are seeded from the same clock.
  expected.reseed(console.clockSeconds());
  const double unit = expected.unit();
  ASSERT_EQ(std::floor(unit * 34), 20.0);
  ASSERT_EQ(std::floor(static_cast<float>(unit) * 34.0f), 21.0f);

  console.random().setState(2077751);
  // Single precision gives 3 + 21 = 24, where double precision would give 23.
  EXPECT_EQ(console.randomDraw(34, 3), 24);
}

}  // namespace
}  // namespace morvidan::testing
