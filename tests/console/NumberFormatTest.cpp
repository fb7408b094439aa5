/*
 * Checks the text that numberText gives a float: at most seven significant digits, a leading blank
 * or minus, and an exponent where the plain form would be too long. Tables pin chosen values and
 * the boundaries between the forms. A sweep over pseudo-random bit patterns then reduces
 * numberText's output and printf's exact expansion to the same notation, digits without trailing
 * zeros, "@" and the power of ten of the first digit, and compares the two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "console/NumberFormat.h"

namespace morvidan {
namespace {

struct Formatted {
  float value;
  std::string text;
  friend std::ostream& operator<<(std::ostream& out, const Formatted& number) {
    return out << number.value << " as \"" << number.text << '"';
  }
};

class NumberFormatTest : public ::testing::TestWithParam<Formatted> {};

TEST_P(NumberFormatTest, WritesTheNumber) {
  EXPECT_EQ(numberText(GetParam().value), GetParam().text) << "for " << GetParam().value;
}

// A number without a minus begins with a blank, negative zero included, and no zero stands before
// the point. 12345678 has eight digits before the point, so it takes an exponent and is rounded to
// seven digits; 10000000 takes one too, although a single digit is left after its zeros are cut.
INSTANTIATE_TEST_SUITE_P(Table, NumberFormatTest,
                         ::testing::Values(Formatted{500, " 500"}, Formatted{-5, "-5"}, Formatted{0.5f, " .5"},
                                           Formatted{12.5f, " 12.5"}, Formatted{1234567, " 1234567"},
                                           Formatted{12345678, " 1.234568E+07"}, Formatted{10000000, " 1E+07"},
                                           Formatted{0.00000001f, " 1E-08"}, Formatted{20000, " 20000"},
                                           Formatted{-1, "-1"}, Formatted{0, " 0"}, Formatted{-0.0f, " 0"}));

// The exact binary value decides: 0.1 is a little above a tenth, 123456.74 a
// little below, and a cut-off 5 always rounds up, also at an exact half.
INSTANTIATE_TEST_SUITE_P(RoundingAtTheSeventhDigit, NumberFormatTest,
                         ::testing::Values(Formatted{0.1f, " .1"}, Formatted{0.3f, " .3"},
                                           Formatted{123456.74f, " 123456.7"}, Formatted{123456.75f, " 123456.8"},
                                           Formatted{123456.25f, " 123456.3"}, Formatted{1234567.5f, " 1234568"},
                                           Formatted{12345674, " 1.234567E+07"},
                                           Formatted{123456.95f, " 123457"}, Formatted{-123456.95f, "-123457"},
                                           Formatted{9.99999971718e-10f, " 1E-09"},
                                           Formatted{0.99999994f, " .9999999"}));

// Plain while the last digit's power is -7 or more and the number has no more
// than 7 digits before the point.
INSTANTIATE_TEST_SUITE_P(ExponentBoundaries, NumberFormatTest,
                         ::testing::Values(Formatted{9999999, " 9999999"}, Formatted{16777216, " 1.677722E+07"},
                                           Formatted{-12345678, "-1.234568E+07"}, Formatted{1e7f * 3, " 3E+07"},
                                           Formatted{0.0000001f, " .0000001"}, Formatted{0.0000012f, " .0000012"},
                                           Formatted{0.00000015f, " 1.5E-07"},
                                           Formatted{0.000001234567f, " 1.234567E-06"},
                                           Formatted{1e38f, " 1E+38"},
                                           Formatted{std::numeric_limits<float>::max(), " 3.402823E+38"},
                                           Formatted{std::numeric_limits<float>::denorm_min(), " 1.401298E-45"}));

// The seven digits and their power as printf's exact expansion of the
// binary value gives them, rounded up at a cut-off 5.
std::string referenceDigits(float magnitude) {
  char buffer[200];
  // A float has at most 112 significant decimal digits, so 150 places hold its exact value. With
  // fewer, printf's own rounding could carry into the digits that are examined below.
  std::snprintf(buffer, sizeof buffer, "%.150e", static_cast<double>(magnitude));
  // Joins the digits around the point at buffer[1], so exact[7] is the first digit cut off.
  std::string exact = std::string(1, buffer[0]) + std::string(buffer + 2, 150);
  int power = std::atoi(std::strchr(buffer, 'e') + 1);
  std::string digits = exact.substr(0, 7);
  // This one digit decides, since an exact half goes up too: 123456.75 gives 1234567 and a cut-off
  // 5, hence 1234568.
  if (exact[7] >= '5') {
    int position = 6;
    while (position >= 0 && digits[position] == '9') digits[position--] = '0';
    if (position >= 0) {
      ++digits[position];
    } else {
      // Seven nines carried over: 9.99999971718e-10 has a 7 after its seven nines, so it becomes
      // 1000000 and the power rises from -10 to -9.
      digits = "1000000";
      ++power;
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits + "@" + std::to_string(power);
}

// The digits of a text as referenceDigits writes them.
std::string shownDigits(const std::string& text) {
  // Skips the sign's place. Without an E, find gives npos, and npos - 1 is still long enough for
  // substr to take the rest.
  std::string mantissa = text.substr(1, text.find('E') - 1);
  int power = text.find('E') == std::string::npos ? 0 : std::stoi(text.substr(text.find('E') + 1));
  std::size_t point = mantissa.find('.');
  std::string digits = mantissa;
  if (point != std::string::npos) digits.erase(point, 1);
  int whole = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
  std::size_t first = digits.find_first_not_of('0');
  // The first digit that is not zero sets the power. In " .0000012" no digit stands before the
  // point and five zeros come first, so the power is 0 - 1 - 5 = -6; in " 12.5" it is 2 - 1 - 0 =
  // 1.
  power += whole - 1 - static_cast<int>(first);
  digits = digits.substr(first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits + "@" + std::to_string(power);
}

TEST(NumberFormat, EveryMagnitudeGivesTheDigitsOfItsExactValue) {
  std::uint32_t bits = 1;
  for (int sample = 0; sample < 20000; ++sample) {
    // Unsigned arithmetic wraps at 32 bits, and the fixed start gives the same samples in each
    // run, so a failure can be repeated.
    bits = bits * 1664525u + 1013904223u;
    float value = 0;
    // The sign bit is cleared because referenceDigits expects a digit, not a minus, at the start
    // of printf's text.
    std::uint32_t positive = bits & 0x7fffffffu;
    if ((positive >> 23) == 0xff) continue;  // not a number, or infinite
    std::memcpy(&value, &positive, sizeof value);
    // Zero has no digit other than 0, so neither helper could find a first or last one.
    if (value == 0) continue;
    ASSERT_EQ(shownDigits(numberText(value)), referenceDigits(value)) << "bits " << positive;
  }
}

TEST(NumberFormat, ValuesBeyondTheRangeStillGiveAText) {
  EXPECT_EQ(numberText(std::numeric_limits<float>::infinity()), " INF");
  EXPECT_EQ(numberText(-std::numeric_limits<float>::infinity()), "-INF");
  EXPECT_EQ(numberText(std::numeric_limits<float>::quiet_NaN()), " NAN");
}

}  // namespace
}  // namespace morvidan
