#include "console/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace morvidan {

namespace {

constexpr int keptDigits = 7;
constexpr int plainLimit = 7;
// Enough digits to write any float's binary value exactly in decimal.
constexpr int exactDigits = 120;

// A magnitude as digits times a power of ten: value = digits * 10^exponent,
// with exponent the power of the last digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The exact decimal value, cut after the 7th significant digit, rounded up at
// 5 or more, trailing zeros dropped.
Decimal roundedDecimal(float magnitude) {
  char buffer[exactDigits + 16];
  std::snprintf(buffer, sizeof buffer, "%.*e", exactDigits, static_cast<double>(magnitude));
  std::string exact = std::string(1, buffer[0]) + std::string(buffer + 2, exactDigits);
  int leadingPower = std::atoi(std::strchr(buffer, 'e') + 1);

  std::string digits = exact.substr(0, keptDigits);
  if (exact[keptDigits] >= '5') {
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
