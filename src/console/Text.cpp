#include "console/Text.h"

#include <cmath>
#include <limits>

#include "console/RuntimeError.h"

namespace morvidan {

std::string chr(int code) {
  if (code < 0 || code > 255) raise(ErrorCode::illegalFunctionCall, "chr");
  return std::string(1, static_cast<char>(code));
}

int firstCode(std::string_view text) {
  if (text.empty()) raise(ErrorCode::illegalFunctionCall, "firstCode");
  return static_cast<unsigned char>(text.front());
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& byte : result)
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  return result;
}

int wholeNumber(double value) {
  // The default rounding mode rounds halves to the even neighbour.
  double rounded = std::nearbyint(value);
  if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
    raise(ErrorCode::illegalFunctionCall, "wholeNumber");
  return static_cast<int>(rounded);
}

}  // namespace morvidan
