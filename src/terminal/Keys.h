#pragma once

#include <span>
#include <string>

namespace morvidan {

// A key as pollKey gives it from what ncurses reports: a character (already
// decoded from UTF-8) or a function-key code. "" for a key the game has no
// code for, which is then dropped.
std::string keyForCharacter(char32_t character);
std::string keyForCode(int cursesKey);

// The number pad in application mode sends these for its digits and signs.
// Terminfo names few of them, and an unnamed one would arrive as Esc and two
// letters, so the platform teaches ncurses all of them as the codes from
// firstKeypadCode on, in this order; they read as their characters.
struct KeypadSequence {
  const char* sequence;
  char character;
};
std::span<const KeypadSequence> keypadSequences();
constexpr int firstKeypadCode = 0x2000;

}  // namespace morvidan
