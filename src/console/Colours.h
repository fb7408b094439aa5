#pragma once

#include <array>

namespace morvidan::colour {

// The sixteen text colours, 0 black to 15 bright white; 16 to 31 are the same
// colours blinking.
constexpr int firstBlinking = 16;
constexpr bool blinks(int colour) { return colour >= firstBlinking; }
constexpr int ink(int colour) { return colour % firstBlinking; }

// The text colour each of the graphics plane's four colours shows as:
// black, light cyan, light magenta, white.
constexpr std::array<int, 4> ofPixel{0, 11, 13, 15};

}  // namespace morvidan::colour
