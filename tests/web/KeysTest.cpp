/*
 * Checks the two forms of pageKeyText: one takes the name a browser gives a key, the other a typed
 * character. Both return the bytes the game reads, or an empty string for what it has no code for.
 */
#include "web/Keys.h"

#include <gtest/gtest.h>

#include "console/KeyCodes.h"

namespace morvidan {
namespace {

TEST(PageKeys, NamedKeysGiveTheirCodeOrScanCode) {
  struct NamedCase {
    const char* name;
    std::string expected;
  };
  // F1 to F10 run on from 59 to 68, but F11 and F12 jump to 133 and 134, so one sum cannot serve
  // all twelve. F0, F01 and Fx guard the reading of the number: out of range, a leading zero, no
  // digit.
  const NamedCase table[] = {
      {"ArrowUp", extendedKey(scanCode::up)},
      {"ArrowDown", extendedKey(scanCode::down)},
      {"ArrowLeft", extendedKey(scanCode::left)},
      {"ArrowRight", extendedKey(scanCode::right)},
      {"Escape", "\x1b"},
      {"Enter", "\r"},
      {"Backspace", "\b"},
      {"Tab", "\t"},
      {"F1", extendedKey(59)},
      {"F9", extendedKey(67)},
      {"F10", extendedKey(68)},
      {"F11", extendedKey(133)},
      {"F12", extendedKey(134)},
      {"Home", extendedKey(71)},
      {"End", extendedKey(79)},
      {"PageUp", extendedKey(73)},
      {"PageDown", extendedKey(81)},
      {"Insert", extendedKey(82)},
      {"Delete", extendedKey(83)},
      // Keys the original keyboard lacks, modifiers alone, dead keys: nothing.
      {"F13", ""},
      {"F0", ""},
      {"F01", ""},
      {"Fx", ""},
      {"Shift", ""},
      {"Dead", ""},
      {"Clear", ""},
      {"Unidentified", ""},
      {"", ""},
  };
  for (const NamedCase& key : table) EXPECT_EQ(pageKeyText(key.name), key.expected) << key.name;
}

TEST(PageKeys, TypedCharactersBecomeCodePage437Bytes) {
  struct CharacterCase {
    char32_t character;
    std::string expected;
  };
  const CharacterCase table[] = {
      {U'a', "a"},
      {U'N', "N"},
      {U' ', " "},
      {U'~', "~"},
      {U'\u00E9', "\x82"},   // é
      {U'\u00DF', "\xE1"},   // ß
      {U'\u2666', "\x04"},   // ♦, the miner's glyph
      {U'\u20AC', ""},       // € is not in the code page
      {U'\U0001F600', ""},   // emoji
      {U'\x1b', ""},         // controls come as named keys
      {U'\r', ""},
      {U'\x7f', "\x7f"},
  };
  for (const CharacterCase& key : table) {
    // The cast prints the character as a number, 233 for é, when a case fails.
    EXPECT_EQ(pageKeyText(key.character), key.expected) << static_cast<unsigned>(key.character);
  }
}

}  // namespace
}  // namespace morvidan
