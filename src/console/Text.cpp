/*
 * Upper-cases ASCII text and turns computed numbers into 32-bit integers, rounding before the
 * range is checked.
 */
#include "console/Text.h"

#include <cmath>
#include <limits>

#include "console/RuntimeError.h"

namespace morvidan {

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& byte : result)
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  return result;
}

namespace {

// Halves go to the even neighbour whatever the floating-point rounding mode is.
double roundHalfEven(double value) {
  double lower = std::floor(value);
  double fraction = value - lower;
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  // A tie goes to the even side: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace

int wholeNumber(double value, const char* place) {
  static_assert(sizeof(int) == 4, "whole numbers are 32-bit");
  double rounded = roundHalfEven(value);
  // Written as a negation so that NaN, which fails both comparisons, is refused too. The check
  // precedes the cast, which is undefined out of range.
  if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
    raise(ErrorCode::illegalFunctionCall, place);
  return static_cast<int>(rounded);
}

}  // namespace morvidan
