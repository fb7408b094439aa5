#define NCURSES_WIDECHAR 1
#include "terminal/Keys.h"

#include <curses.h>

#include <iterator>

#include "console/Cp437.h"
#include "console/KeyCodes.h"

namespace morvidan {
namespace {

constexpr KeypadSequence keypadKeys[] = {
    {"\033Op", '0'}, {"\033Oq", '1'}, {"\033Or", '2'}, {"\033Os", '3'}, {"\033Ot", '4'},
    {"\033Ou", '5'}, {"\033Ov", '6'}, {"\033Ow", '7'}, {"\033Ox", '8'}, {"\033Oy", '9'},
    {"\033On", '.'}, {"\033Ol", ','}, {"\033Oj", '*'}, {"\033Ok", '+'}, {"\033Om", '-'},
    {"\033Oo", '/'}, {"\033OX", '='}, {"\033OM", '\r'},
};

}  // namespace

std::string keyForCharacter(char32_t character) {
  switch (character) {
    case U'\n':  // Enter when the terminal sends a line feed
      return "\r";
    case U'\x7f':  // Backspace on most terminals
      return "\b";
    default:
      break;
  }
  auto code = cp437::fromUnicode(character);
  if (!code) return "";
  return std::string(1, static_cast<char>(*code));
}

std::span<const KeypadSequence> keypadSequences() { return keypadKeys; }

std::string keyForCode(int cursesKey) {
  int keypadIndex = cursesKey - firstKeypadCode;
  if (keypadIndex >= 0 && keypadIndex < static_cast<int>(std::size(keypadKeys))) {
    return std::string(1, keypadKeys[keypadIndex].character);
  }
  if (cursesKey >= KEY_F(1) && cursesKey <= KEY_F(12)) return functionKey(cursesKey - KEY_F(1) + 1);
  switch (cursesKey) {
    case KEY_UP:
      return extendedKey(scanCode::up);
    case KEY_DOWN:
      return extendedKey(scanCode::down);
    case KEY_LEFT:
      return extendedKey(scanCode::left);
    case KEY_RIGHT:
      return extendedKey(scanCode::right);
    case KEY_HOME:
    case KEY_A1:
      return extendedKey(scanCode::home);
    case KEY_END:
    case KEY_C1:
      return extendedKey(scanCode::end);
    case KEY_PPAGE:
    case KEY_A3:
      return extendedKey(scanCode::pageUp);
    case KEY_NPAGE:
    case KEY_C3:
      return extendedKey(scanCode::pageDown);
    case KEY_B2:
      return extendedKey(scanCode::numberPadCentre);
    case KEY_IC:
      return extendedKey(scanCode::insert);
    case KEY_DC:
      return extendedKey(scanCode::deleteKey);
    case KEY_BTAB:
      return extendedKey(scanCode::shiftTab);
    case KEY_ENTER:
      return "\r";
    case KEY_BACKSPACE:
      return "\b";
    default:
      return "";
  }
}

}  // namespace morvidan
