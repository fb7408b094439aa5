#pragma once

#include <string>
#include <string_view>

namespace morvidan {

// A key as pollKey gives it, from a character (already decoded from the
// locale's character set), a function-key code of ncurses, or an escape
// sequence. "" for a key the game has no code for, which is then dropped.
std::string keyForCharacter(char32_t character);
std::string keyForCode(int cursesKey);
// ESC, the introducer ('[' or 'O'), the parameters and the final byte: the
// standard forms of cursor, function and keypad keys. Modifiers (Shift, Alt,
// Ctrl as a second parameter) are dropped: Ctrl+Up is Up.
std::string keyForSequence(char introducer, std::string_view parameters, char final);

}  // namespace morvidan
