#pragma once

#include <string>

namespace morvidan {

// The PC scan codes that a key without a character code delivers after the
// byte 0. Both interactive back ends translate their native keys to these.
namespace scanCode {
constexpr int shiftTab = 15;
constexpr int f1 = 59;  // F1 to F10 are 59 to 68
constexpr int home = 71;
constexpr int up = 72;
constexpr int pageUp = 73;
constexpr int left = 75;
constexpr int numberPadCentre = 76;
constexpr int right = 77;
constexpr int end = 79;
constexpr int down = 80;
constexpr int pageDown = 81;
constexpr int insert = 82;
constexpr int deleteKey = 83;
constexpr int f11 = 133;
constexpr int f12 = 134;
}  // namespace scanCode

// pollKey's text of such a key: the byte 0, then the scan code.
inline std::string extendedKey(int code) { return std::string{'\0', static_cast<char>(code)}; }

// F1 to F12.
inline std::string functionKey(int number) {
  return extendedKey(number <= 10 ? scanCode::f1 + number - 1 : scanCode::f11 + number - 11);
}

}  // namespace morvidan
