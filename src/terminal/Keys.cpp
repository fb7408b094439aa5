#define NCURSES_WIDECHAR 1
#include "terminal/Keys.h"

#include <curses.h>

#include <iterator>


#include "console/Cp437.h"

namespace morvidan {
namespace {

std::string scanCode(int code) { return std::string{'\0', static_cast<char>(code)}; }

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
  if (cursesKey >= KEY_F(1) && cursesKey <= KEY_F(10)) return scanCode(59 + cursesKey - KEY_F(1));
  switch (cursesKey) {
    case KEY_UP:
      return scanCode('H');
    case KEY_DOWN:
      return scanCode('P');
    case KEY_LEFT:
      return scanCode('K');
    case KEY_RIGHT:
      return scanCode('M');
    case KEY_F(11):
      return scanCode(133);
    case KEY_F(12):
      return scanCode(134);
    case KEY_HOME:
    case KEY_A1:
      return scanCode(71);
    case KEY_END:
    case KEY_C1:
      return scanCode(79);
    case KEY_PPAGE:
    case KEY_A3:
      return scanCode(73);
    case KEY_NPAGE:
    case KEY_C3:
      return scanCode(81);
    case KEY_B2:
      return scanCode(76);
    case KEY_IC:
      return scanCode(82);
    case KEY_DC:
      return scanCode(83);
    case KEY_BTAB:
      return scanCode(15);
    case KEY_ENTER:
      return "\r";
    case KEY_BACKSPACE:
      return "\b";
    default:
      return "";
  }
}

}  // namespace morvidan
