#define NCURSES_WIDECHAR 1
#include "terminal/Keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace morvidan {
namespace {

std::string scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

TEST(TerminalKeys, FunctionKeysGiveTheirScanCodes) {
  struct Case {
    int cursesKey;
    std::string key;
  };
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
  for (int cursesKey : {KEY_F(13), KEY_F(24), KEY_MOUSE, KEY_RESIZE, KEY_SRIGHT, KEY_MAX + 1,
                        firstKeypadCode - 1}) {
    EXPECT_EQ(keyForCode(cursesKey), "") << cursesKey;
  }
}

TEST(TerminalKeys, TypedCharactersGiveTheirCodePageByte) {
  struct Case {
    char32_t character;
    std::string key;
  };
  const Case cases[] = {
      {U'a', "a"},           {U'Z', "Z"},       {U'7', "7"},          {U' ', " "},
      {U'\r', "\r"},         {U'\n', "\r"},     {U'\t', "\t"},        {U'\x1b', "\x1b"},
      {U'\b', "\b"},         {U'\x7f', "\b"},   {U'\x01', "\x01"},    {U'\u00E9', "\x82"},
      {U'\u00C7', "\x80"},   {U'\u2666', "\x04"}, {U'\u00A0', "\xff"}, {U'\u00DF', "\xe1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyForCharacter(c.character), c.key) << std::hex << std::uint32_t(c.character);
  }
}

TEST(TerminalKeys, CharactersOutsideTheCodePageGiveNoKey) {
  for (char32_t character : {U'\u010D', U'\u017E', U'\u20AC', U'\U0001F600', U'\u4E2D'}) {
    EXPECT_EQ(keyForCharacter(character), "") << std::hex << std::uint32_t(character);
  }
}

// An unknown keypad sequence would reach the game as Esc, which ends a game.
TEST(TerminalKeys, KeypadSequencesAreDistinctAndReadAsTheirCharacters) {
  std::set<std::string> sequences;
  int code = firstKeypadCode;
  for (const KeypadSequence& key : keypadSequences()) {
    std::string sequence = key.sequence;
    EXPECT_TRUE(sequences.insert(sequence).second) << sequence.substr(1);
    EXPECT_EQ(sequence.substr(0, 2), "\x1bO");
    EXPECT_EQ(keyForCode(code++), std::string(1, key.character)) << sequence.substr(1);
  }
  EXPECT_EQ(keyForCode(code), "");
  for (std::string digit : {"p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "M"}) {
    EXPECT_TRUE(sequences.count("\x1bO" + digit)) << digit;
  }
}

}  // namespace
}  // namespace morvidan
