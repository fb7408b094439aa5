/*
 * Checks the two halves of the window's keyboard input: keyText for key presses and typedBytes for
 * the text SDL delivers apart from them. A key that types a character must give nothing as a
 * press, or it would reach the game twice. Both return the bytes the game reads, and an empty
 * string means no key.
 */
#include "window/Keys.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

namespace morvidan {
namespace {

// Builds the two bytes of an extended key, a zero and then the scan code. The braces keep the
// zero, where a string made from a plain literal would end at it.
std::string extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

struct KeyCase {
  SDL_Scancode scancode;
  NumLock numLock;
  std::string expected;
};

TEST(Keys, KeysWithoutCharactersGiveTheirCodeOrScanCode) {
  // The letters stand for scan codes by their character values: 'H' is 72, between Home at 71 and
  // Page Up at 73. With Num Lock off the pad's keys give the same codes as the separate arrow and
  // editing keys, while the pad's 5 gives nothing.
  const KeyCase table[] = {
      {SDL_SCANCODE_UP, NumLock::off, extended('H')},
      {SDL_SCANCODE_DOWN, NumLock::on, extended('P')},
      {SDL_SCANCODE_LEFT, NumLock::off, extended('K')},
      {SDL_SCANCODE_RIGHT, NumLock::off, extended('M')},
      {SDL_SCANCODE_KP_8, NumLock::off, extended('H')},
      {SDL_SCANCODE_KP_2, NumLock::off, extended('P')},
      {SDL_SCANCODE_KP_4, NumLock::off, extended('K')},
      {SDL_SCANCODE_KP_6, NumLock::off, extended('M')},
      {SDL_SCANCODE_ESCAPE, NumLock::off, "\x1b"},
      {SDL_SCANCODE_RETURN, NumLock::off, "\r"},
      {SDL_SCANCODE_KP_ENTER, NumLock::on, "\r"},
      {SDL_SCANCODE_BACKSPACE, NumLock::off, "\b"},
      {SDL_SCANCODE_TAB, NumLock::off, "\t"},
      {SDL_SCANCODE_F1, NumLock::off, extended(59)},
      {SDL_SCANCODE_F5, NumLock::off, extended(63)},
      {SDL_SCANCODE_F10, NumLock::off, extended(68)},
      {SDL_SCANCODE_F11, NumLock::off, extended(133)},
      {SDL_SCANCODE_F12, NumLock::off, extended(134)},
      {SDL_SCANCODE_HOME, NumLock::off, extended(71)},
      {SDL_SCANCODE_END, NumLock::off, extended(79)},
      {SDL_SCANCODE_PAGEUP, NumLock::off, extended(73)},
      {SDL_SCANCODE_PAGEDOWN, NumLock::off, extended(81)},
      {SDL_SCANCODE_INSERT, NumLock::off, extended(82)},
      {SDL_SCANCODE_DELETE, NumLock::off, extended(83)},
      {SDL_SCANCODE_KP_7, NumLock::off, extended(71)},
      {SDL_SCANCODE_KP_1, NumLock::off, extended(79)},
      {SDL_SCANCODE_KP_9, NumLock::off, extended(73)},
      {SDL_SCANCODE_KP_3, NumLock::off, extended(81)},
      {SDL_SCANCODE_KP_0, NumLock::off, extended(82)},
      {SDL_SCANCODE_KP_PERIOD, NumLock::off, extended(83)},
      // With Num Lock the pad types digits, which come as text.
      {SDL_SCANCODE_KP_8, NumLock::on, ""},
      {SDL_SCANCODE_KP_0, NumLock::on, ""},
      {SDL_SCANCODE_KP_5, NumLock::off, ""},
      // Keys with characters come as text, modifiers alone give nothing.
      {SDL_SCANCODE_A, NumLock::off, ""},
      {SDL_SCANCODE_SPACE, NumLock::off, ""},
      {SDL_SCANCODE_LSHIFT, NumLock::off, ""},
  };
  for (const KeyCase& key : table) {
    EXPECT_EQ(keyText(key.scancode, key.numLock), key.expected) << SDL_GetScancodeName(key.scancode);
  }
}

TEST(Keys, TypedTextBecomesCodePage437Bytes) {
  struct TextCase {
    std::string typed;
    std::string expected;
  };
  // Input is UTF-8, and whatever cannot be turned into a byte is dropped without harming its
  // neighbours: "aé€b" keeps three of its four characters. An overlong form, such as C0 AF for
  // "/", must not be accepted as the character it spells. Some literals are split because a hex
  // escape would otherwise swallow a following a or b as another digit.
  const TextCase table[] = {
      {"a", "a"},
      {"Z~", "Z~"},
      {"\xC3\xA9", "\x82"},                  // é
      {"\xC3\x9F", "\xE1"},                  // ß
      {"\xE2\x99\xA6", "\x04"},              // ♦, the miner's glyph
      {"\xE2\x96\x88", "\xDB"},              // full block
      {"\xE2\x82\xAC", ""},                  // € is not in the code page
      {"a\xC3\xA9\xE2\x82\xAC" "b", "a\x82" "b"},
      {"\xF0\x9F\x98\x80", ""},              // emoji
      {"\xC3", ""},                          // cut short
      {"\xC3" "a", "a"},                     // a broken sequence loses only itself
      {"\xC0\xAF", ""},                      // overlong "/"
      {"\xE0\x80\xAF", ""},                  // overlong "/"
      {"\xFF" "b", "b"},
      {"\t\r", ""},                          // controls come as key presses
  };
  for (const TextCase& text : table) {
    // PrintToString shows broken sequences as escapes, so a failing case can be read.
    EXPECT_EQ(typedBytes(text.typed), text.expected) << ::testing::PrintToString(text.typed);
  }
}

}  // namespace
}  // namespace morvidan
