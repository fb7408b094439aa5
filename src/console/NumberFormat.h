#pragma once

#include <string>

namespace morvidan {

// The single-precision number format: sign position, then up to 7 significant
// digits in plain or exponent form (" 500", "-5", " .5", " 1.234568E+07").
std::string numberText(float value);

}  // namespace morvidan
