// The format's decimal numbers in the page: its script's own, which write the
// shortest text that reads back as the same number and read one exactly.
#include "recording/Numbers.h"

#include <emscripten.h>

#include <array>
#include <cmath>

namespace morvidan::recording {

namespace {

// A number's text is plain ASCII: digits, a point, e, a sign.
EM_JS(int, writeNumber, (double value, char* text, int size), {
  const written = String(value).slice(0, size);
  for (let k = 0; k < written.length; ++k) HEAPU8[text + k] = written.charCodeAt(k);
  return written.length;
});
EM_JS(double, readNumber, (const char* text), { return Number(UTF8ToString(text)); });

}  // namespace

std::string decimalText(double value) {
  std::array<char, 32> text{};
  const int length = writeNumber(value, text.data(), static_cast<int>(text.size()));
  return std::string(text.data(), static_cast<std::size_t>(length));
}

std::optional<double> decimalValue(const std::string& text) {
  const double value = readNumber(text.c_str());
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace morvidan::recording
