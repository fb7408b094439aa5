#include "console/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace morvidan {

namespace {

constexpr int keptDigits = 7;
constexpr int plainLimit = 7;

// A magnitude as digits times a power of ten: value = digits * 10^exponent,
// with exponent the power of the last digit (of the first, for exactDecimal).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The decimal digits of the float's exact binary value, most significant
// first, and the power of ten of the first: a float is a whole number times
// a power of two, so its expansion ends, within 150 digits.
Decimal exactDecimal(float magnitude) {
  int power = 0;
  const float fraction = std::frexp(magnitude, &power);
  // magnitude = whole * 2^power, whole below 2^24.
  auto whole = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  power -= 24;
  for (; whole % 2 == 0 && power < 0; whole /= 2) ++power;
  // Digits least significant first; a negative power of two is 5^n / 10^n.
  std::string digits;
  for (; whole != 0; whole /= 10) digits += static_cast<char>(whole % 10);
  auto multiply = [&digits](int factor) {
    int carry = 0;
    for (char& digit : digits) {
      int product = digit * factor + carry;
      digit = static_cast<char>(product % 10);
      carry = product / 10;
    }
    for (; carry != 0; carry /= 10) digits += static_cast<char>(carry % 10);
  };
  for (int n = 0; n < power; ++n) multiply(2);
  for (int n = 0; n < -power; ++n) multiply(5);
  const int lastPower = power < 0 ? power : 0;
  for (char& digit : digits) digit = static_cast<char>('0' + digit);
  std::reverse(digits.begin(), digits.end());
  return {digits, lastPower + static_cast<int>(digits.size()) - 1};
}

// The exact decimal value, cut after the 7th significant digit, rounded up at
// 5 or more, trailing zeros dropped.
Decimal roundedDecimal(float magnitude) {
  Decimal exact = exactDecimal(magnitude);
  std::string digits = exact.digits.substr(0, keptDigits);
  digits.resize(keptDigits, '0');
  int leadingPower = exact.exponent;
  if (exact.digits.size() > keptDigits && exact.digits[keptDigits] >= '5') {
    int position = keptDigits - 1;
    while (position >= 0 && digits[position] == '9') digits[position--] = '0';
    if (position >= 0) {
      ++digits[position];
    } else {
      digits = std::string(1, '1').append(digits, 0, keptDigits - 1);
      ++leadingPower;
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  int count = static_cast<int>(digits.size());
  return {digits, leadingPower - (count - 1)};
}

std::string plainForm(const Decimal& number) {
  int count = static_cast<int>(number.digits.size());
  int wholeDigits = number.exponent + count;
  if (number.exponent >= 0) return number.digits + std::string(number.exponent, '0');
  if (wholeDigits > 0) return std::string(number.digits).insert(wholeDigits, 1, '.');
  return std::string(1, '.').append(-wholeDigits, '0').append(number.digits);
}

std::string exponentForm(const Decimal& number) {
  int count = static_cast<int>(number.digits.size());
  std::string text = number.digits.substr(0, 1);
  if (count > 1) text.append(1, '.').append(number.digits, 1);
  int power = number.exponent + count - 1;
  std::string exponent = std::to_string(std::abs(power));
  if (exponent.size() < 2) exponent = std::string(1, '0').append(exponent);
  return text + (power < 0 ? "E-" : "E+") + exponent;
}

std::string magnitudeText(float magnitude) {
  if (std::isnan(magnitude)) return "NAN";
  if (std::isinf(magnitude)) return "INF";
  if (magnitude == 0) return "0";
  Decimal number = roundedDecimal(magnitude);
  int count = static_cast<int>(number.digits.size());
  bool plain = number.exponent >= -plainLimit && number.exponent + count <= plainLimit;
  return plain ? plainForm(number) : exponentForm(number);
}

}  // namespace

std::string numberText(float value) {
  return std::string(1, value < 0 ? '-' : ' ').append(magnitudeText(std::fabs(value)));
}

}  // namespace morvidan
