// Checks the three ways terminal input becomes a game key: from a curses key code, from a Unicode
// character and from the parts of an escape sequence. All three return the same kind of string:
// one byte for a character, a zero byte and a scan code for a special key, or an empty string when
// there is no key. The macro has to be defined before curses.h is read, since that header tests it
// to decide whether to declare its wide-character functions.
#define NCURSES_WIDECHAR 1
#include "terminal/Keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>

namespace morvidan {
namespace {

// The braces build the string from two characters, so the leading zero byte counts as content; a C
// string would end there. The cast is needed because an int may not be narrowed to char inside
// braces.
std::string scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

TEST(TerminalKeys, FunctionKeysGiveTheirScanCodes) {
  struct Case {
    int cursesKey;
    std::string key;
  };
  // F1 to F10 count up from 59, so F5 is 63, but F11 and F12 jump to 133 and 134. The keypad
  // corners share the codes of Home and Page Down.
  const Case cases[] = {
      {KEY_UP, scan('H')},      {KEY_DOWN, scan('P')},   {KEY_LEFT, scan('K')},
      {KEY_RIGHT, scan('M')},   {KEY_F(1), scan(59)},    {KEY_F(5), scan(63)},
      {KEY_F(10), scan(68)},    {KEY_F(11), scan(133)},  {KEY_F(12), scan(134)},
      {KEY_HOME, scan(71)},     {KEY_END, scan(79)},     {KEY_PPAGE, scan(73)},
      {KEY_NPAGE, scan(81)},    {KEY_IC, scan(82)},      {KEY_DC, scan(83)},
      {KEY_BTAB, scan(15)},     {KEY_ENTER, "\r"},       {KEY_BACKSPACE, "\b"},
      {KEY_A1, scan(71)},       {KEY_C3, scan(81)},      {KEY_B2, scan(76)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyForCode(c.cursesKey), c.key) << keyname(c.cursesKey);
  }
}

TEST(TerminalKeys, KeysWithoutAPcCodeAreDropped) {
  // KEY_MAX + 1 lies beyond the range of curses' own codes and must give an empty string too.
  for (int cursesKey : {KEY_F(13), KEY_F(24), KEY_MOUSE, KEY_RESIZE, KEY_SRIGHT, KEY_MAX + 1}) {
    EXPECT_EQ(keyForCode(cursesKey), "") << cursesKey;
  }
}

TEST(TerminalKeys, TypedCharactersGiveTheirCodePageByte) {
  struct Case {
    char32_t character;
    std::string key;
  };
  // Both U+0008 and U+007F become a backspace, while line feed and carriage return stay different
  // keys. Outside ASCII the byte is the glyph's place in the code page, so U+2666 gives 0x04.
  const Case cases[] = {
      {U'a', "a"},           {U'Z', "Z"},       {U'7', "7"},          {U' ', " "},
      {U'\r', "\r"},         {U'\n', "\n"},     {U'\t', "\t"},        {U'\x1b', "\x1b"},
      {U'\b', "\b"},         {U'\x7f', "\b"},   {U'\x01', "\x01"},    {U'\u00E9', "\x82"},
      {U'\u00C7', "\x80"},   {U'\u2666', "\x04"}, {U'\u00A0', "\xff"}, {U'\u00DF', "\xe1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyForCharacter(c.character), c.key) << std::hex << std::uint32_t(c.character);
  }
}

TEST(TerminalKeys, CharactersOutsideTheCodePageGiveNoKey) {
  // U+1F600 does not fit in 16 bits, so this also covers a character that must not be cut down to
  // a shorter value.
  for (char32_t character : {U'\u010D', U'\u017E', U'\u20AC', U'\U0001F600', U'\u4E2D'}) {
    EXPECT_EQ(keyForCharacter(character), "") << std::hex << std::uint32_t(character);
  }
}

// Cursor, function and keypad keys in every form terminals send them, with
// and without modifiers, which are dropped.
TEST(TerminalKeys, SequencesGiveTheirKeys) {
  struct Case {
    char introducer;
    const char* parameters;
    char final;
    std::string key;
  };
  // In the '[' form a modifier follows a first number of 1, so "1;5" with 'A' is still Up, whereas
  // "12;40" with 'A' is no key. In the 'O' form the modifier stands alone, as in "5" with 'D'. The
  // numbers before '~' have gaps: 15 is F5, 16 is nothing and 17 is F6.
  const Case cases[] = {
      {'[', "", 'A', scan('H')},      {'O', "", 'A', scan('H')},     {'[', "1;5", 'A', scan('H')},
      {'[', "", 'B', scan('P')},      {'O', "", 'C', scan('M')},     {'[', "1;3", 'D', scan('K')},
      {'O', "5", 'D', scan('K')},     {'[', "", 'a', scan('H')},     {'O', "", 'd', scan('K')},
      {'[', "", 'H', scan(71)},       {'O', "", 'F', scan(79)},      {'[', "", 'E', scan(76)},
      {'[', "", 'Z', scan(15)},       {'O', "", 'P', scan(59)},      {'[', "1;2", 'S', scan(62)},
      {'[', "1", '~', scan(71)},      {'[', "2", '~', scan(82)},     {'[', "3;5", '~', scan(83)},
      {'[', "4", '~', scan(79)},      {'[', "5", '~', scan(73)},     {'[', "6", '$', scan(81)},
      {'[', "7", '^', scan(71)},      {'[', "8", '@', scan(79)},     {'[', "11", '~', scan(59)},
      {'[', "15", '~', scan(63)},     {'[', "17", '~', scan(64)},    {'[', "21", '~', scan(68)},
      {'[', "23", '~', scan(133)},    {'[', "24;2", '~', scan(134)}, {'[', "[", 'A', scan(59)},
      {'[', "[", 'E', scan(63)},      {'O', "", 'p', "0"},           {'O', "", 'y', "9"},
      {'O', "", 'M', "\r"},           {'O', "", 'k', "+"},           {'O', "", 'X', "="},
      // No key: unnamed numbers, private marks (a mouse report), xterm's
      // modified characters, letters that name nothing.
      {'[', "25", '~', ""},           {'[', "16", '~', ""},          {'[', "<0;3;4", 'M', ""},
      {'[', "?1", 'c', ""},           {'[', "27;3;120", '~', ""},    {'[', "", 'q', ""},
      {'[', "", 'p', ""},             {'[', "120;3", 'u', ""},       {'O', "", 'z', ""},
      // The cursor's place as the terminal reports it, never F3 or an arrow.
      {'[', "24;80", 'R', ""},        {'[', "12;40", 'A', ""},       {'[', "2", 'D', ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyForSequence(c.introducer, c.parameters, c.final), c.key)
        << c.introducer << c.parameters << c.final;
  }
}

}  // namespace
}  // namespace morvidan
