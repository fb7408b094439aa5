/*
 * Checks the two text helpers at the edges of their rules: the neighbours of the letters, the
 * halves and the limits of an integer.
 */
#include <limits>
#include <string>

#include "console/ConsoleFixture.h"
#include "console/Text.h"

namespace morvidan::testing {
namespace {

TEST(Text, UpperCaseChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(upperCase("az AZ `{@[ 09"), "AZ AZ `{@[ 09");
  // The explicit length keeps the leading zero byte, which would otherwise end the string.
  EXPECT_EQ(upperCase(std::string("\x00\x81\xe1z", 4)), std::string("\x00\x81\xe1Z", 4));
  EXPECT_EQ(upperCase(""), "");
}

TEST(Text, WholeNumbersRoundHalvesToEven) {
  struct Case {
    double value;
    int whole;
  };
  for (Case round : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0}, Case{-1.5, -2},
                     Case{-2.5, -2}, Case{2.4999, 2}, Case{2.5001, 3}, Case{-2.6, -3}, Case{29.0, 29}, Case{0.0, 0}})
    EXPECT_EQ(wholeNumber(round.value), round.whole) << "for " << round.value;
}

TEST(Text, WholeNumbersOutsideTheIntegerRangeAreIllegal) {
  // A NaN compares false with both limits, so it needs its own case.
  for (double value : {3e9, -3e9, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    expectRaises([&] { wholeNumber(value); }, ErrorCode::illegalFunctionCall, "wholeNumber");
}

}  // namespace
}  // namespace morvidan::testing
