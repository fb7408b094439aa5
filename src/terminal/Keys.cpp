#define NCURSES_WIDECHAR 1
#include "terminal/Keys.h"

#include <curses.h>

#include "console/Cp437.h"
#include "console/KeyCodes.h"

namespace morvidan {
namespace {

// The number pad in application mode: ESC O and a letter for each digit and sign.
std::string keypadKey(char final) {
  if (final >= 'p' && final <= 'y') return std::string(1, static_cast<char>('0' + (final - 'p')));
  switch (final) {
    case 'n':
      return ".";
    case 'l':
      return ",";
    case 'j':
      return "*";
    case 'k':
      return "+";
    case 'm':
      return "-";
    case 'o':
      return "/";
    case 'X':
      return "=";
    case 'M':
      return "\r";
    default:
      return "";
  }
}

// ESC [ number ~ (or $, ^, @ where rxvt adds Shift, Ctrl or both).
std::string numberedKey(int number) {
  if (number >= 11 && number <= 15) return functionKey(number - 10);
  if (number >= 17 && number <= 21) return functionKey(number - 11);
  if (number == 23 || number == 24) return functionKey(number - 12);
  switch (number) {
    case 1:
    case 7:
      return extendedKey(scanCode::home);
    case 2:
      return extendedKey(scanCode::insert);
    case 3:
      return extendedKey(scanCode::deleteKey);
    case 4:
    case 8:
      return extendedKey(scanCode::end);
    case 5:
      return extendedKey(scanCode::pageUp);
    case 6:
      return extendedKey(scanCode::pageDown);
    default:
      return "";
  }
}

// The letters both introducers share; the small letters are rxvt's
// arrows with Shift or Ctrl.
std::string letterKey(char final) {
  switch (final) {
    case 'A':
    case 'a':
      return extendedKey(scanCode::up);
    case 'B':
    case 'b':
      return extendedKey(scanCode::down);
    case 'C':
    case 'c':
      return extendedKey(scanCode::right);
    case 'D':
    case 'd':
      return extendedKey(scanCode::left);
    case 'H':
      return extendedKey(scanCode::home);
    case 'F':
      return extendedKey(scanCode::end);
    case 'E':
      return extendedKey(scanCode::numberPadCentre);
    case 'Z':
      return extendedKey(scanCode::shiftTab);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return functionKey(final - 'P' + 1);
    default:
      return "";
  }
}

// Digits and separators only: a private mark (mouse reports, replies to
// queries) makes the sequence no key.
bool plainParameters(std::string_view parameters) {
  for (char byte : parameters) {
    if ((byte < '0' || byte > '9') && byte != ';' && byte != ':') return false;
  }
  return true;
}

int firstNumber(std::string_view parameters) {
  int number = 0;
  for (char byte : parameters) {
    if (byte < '0' || byte > '9' || number > 1000) break;
    number = number * 10 + (byte - '0');
  }
  return number;
}

}  // namespace

std::string keyForCharacter(char32_t character) {
  if (character == U'\x7f') return "\b";  // Backspace on most terminals
  auto code = cp437::fromUnicode(character);
  if (!code) return "";
  return std::string(1, static_cast<char>(*code));
}

std::string keyForSequence(char introducer, std::string_view parameters, char final) {
  if (introducer == '[' && parameters == "[" && final >= 'A' && final <= 'E') return functionKey(final - 'A' + 1);
  if (!plainParameters(parameters)) return "";
  if (introducer == 'O') {
    std::string key = keypadKey(final);
    if (!key.empty()) return key;
  }
  if (introducer == '[' && (final == '~' || final == '$' || final == '^' || final == '@')) {
    return numberedKey(firstNumber(parameters));
  }
  // A key's letter comes alone or after 1 and its modifiers; after other
  // numbers it is a reply (the cursor's place: ESC [ row ; column R).
  if (introducer == '[' && firstNumber(parameters) > 1) return "";
  return letterKey(final);
}

std::string keyForCode(int cursesKey) {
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
