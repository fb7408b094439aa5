#include "recording/Numbers.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace morvidan::recording {

// printf's, as every library has it: the floating-point to_chars is not in
// all. Seventeen digits read back as the same double.
std::string decimalText(double value) {
  std::array<char, 64> text{};
  const int length = std::snprintf(text.data(), text.size(), "%.17g", value);
  return std::string(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

std::optional<double> decimalValue(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace morvidan::recording
