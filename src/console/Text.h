#pragma once

#include <string>
#include <string_view>

namespace morvidan {

// "a".."z" to "A".."Z", every other byte unchanged.
std::string upperCase(std::string_view text);
// Rounded to nearest, halves to even, as every computed whole-number argument
// and every packed score; outside the 32-bit range "Illegal function call",
// raised in the operation named by place.
int wholeNumber(double value, const char* place = "wholeNumber");

}  // namespace morvidan
