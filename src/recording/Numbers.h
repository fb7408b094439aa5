#pragma once

#include <optional>
#include <string>

namespace morvidan::recording {

// The format's decimal numbers, apart from the rest of it: the page builds
// its own of these (src/web/Numbers.cpp, its script's), as the C library's
// printf and strtod would more than double the size of its code.

// A text of digits, at most one point and an exponent that reads back as
// the very same number.
std::string decimalText(double value);
// The value of such a text, its characters already checked; none when it
// has no finite one.
std::optional<double> decimalValue(const std::string& text);

}  // namespace morvidan::recording
