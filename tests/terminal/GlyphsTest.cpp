/*
 * Pins down how code page bytes appear on a terminal without UTF-8. asciiForm gives a plain ASCII
 * character, and acsLetter gives the letter that selects a picture in the VT100 alternate set. The
 * first tests check the two mappings separately. The last one combines them, letter first and
 * ASCII form second, and compares the results for the field's glyphs in pairs.
 */
#include "terminal/Glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace morvidan {
namespace {

TEST(NarrowGlyphs, EveryCodeHasAPrintableAsciiForm) {
  for (int code = 0; code < 256; ++code) {
    char shown = asciiForm(static_cast<std::uint8_t>(code));
    // Where char is signed, a result above 0x7f is negative, so the lower bound catches it.
    EXPECT_TRUE(shown >= 0x20 && shown <= 0x7e) << code;
  }
}

TEST(NarrowGlyphs, AsciiStaysItselfAndLettersLoseTheirAccents) {
  // Stops at 0x7e because 0x7f is no printable ASCII character; the cases below expect '^' for it.
  for (int code = 0x20; code < 0x7f; ++code) EXPECT_EQ(asciiForm(static_cast<std::uint8_t>(code)), code);
  struct Case {
    std::uint8_t code;
    char shown;
  };
  const Case cases[] = {{0x80, 'C'}, {0x82, 'e'}, {0x8e, 'A'}, {0x99, 'O'}, {0xa4, 'n'}, {0xe1, 'B'},
                        {0xff, ' '}, {0x00, ' '}, {0x08, '|'}, {0x10, '/'}, {0x11, '\\'}, {0x7f, '^'}, {0xc4, '-'}};
  for (const Case& c : cases) EXPECT_EQ(asciiForm(c.code), c.shown) << int(c.code);
}

TEST(NarrowGlyphs, LinesBlocksDiamondAndBulletComeFromTheAlternateSet) {
  struct Case {
    std::uint8_t code;
    char letter;
  };
  const Case cases[] = {
      {0x04, '`'}, {0x07, '~'}, {0xc4, 'q'}, {0xcd, 'q'}, {0xb3, 'x'}, {0xba, 'x'}, {0xda, 'l'},
      {0xc9, 'l'}, {0xbf, 'k'}, {0xc0, 'm'}, {0xd9, 'j'}, {0xc5, 'n'}, {0xdb, '0'}, {0xb1, 'a'},
      {0xf8, 'f'}, {0xf1, 'g'}, {0x9c, '}'}, {0x1a, '+'},
  };
  for (const Case& c : cases) EXPECT_EQ(acsLetter(c.code), c.letter) << int(c.code);
  // Every letter is one of the VT100 alternate set's.
  const std::string vt100 = "+,-.0`afghijklmnopqrstuvwxyz{|}~";
  for (int code = 0; code < 256; ++code) {
    char letter = acsLetter(static_cast<std::uint8_t>(code));
    if (letter != 0) {
      EXPECT_NE(vt100.find(letter), std::string::npos) << code;
    }
  }
  // 0 means the set has no picture for the code, and asciiForm has to serve: 0x08 then shows as
  // '|'.
  for (int code : {0x41, 0x20, 0x2e, 0x3e, 0x82, 0x08}) EXPECT_EQ(acsLetter(static_cast<std::uint8_t>(code)), 0) << code;
}

// Every glyph the field is drawn with, as a terminal without UTF-8 shows it:
// with the alternate set (the letter stands for its own picture there) and
// without it. No two of them may look the same.
TEST(NarrowGlyphs, TheFieldsGlyphsStayApart) {
  struct Glyph {
    const char* what;
    std::uint8_t code;
  };
  const Glyph field[] = {
      {"miner", 0x04},     {"lift cage", 0x08}, {"bottom border", 0x10}, {"bottom border", 0x11},
      {"rock", '#'},       {"water", '%'},      {"deposit", '.'},        {"left wall", '>'},
      {"right wall", '<'}, {"bank", '['},       {"bank", ']'},           {"open", ' '},
  };
  for (bool alternateSet : {true, false}) {
    for (const Glyph& one : field) {
      for (const Glyph& other : field) {
        // Takes each pair in one order only and skips a glyph paired with itself.
        if (one.code >= other.code) continue;
        auto shown = [alternateSet](std::uint8_t code) {
          char letter = alternateSet ? acsLetter(code) : 0;
          // The flag keeps a picture apart from a plain character of the same value: with the
          // alternate set, 0x04 gives {true, '`'} and 0x08 gives {false, '|'}.
          return std::pair{letter != 0, letter != 0 ? letter : asciiForm(code)};
        };
        EXPECT_NE(shown(one.code), shown(other.code))
            << one.what << " and " << other.what << (alternateSet ? " with" : " without") << " the alternate set";
      }
    }
  }
}

}  // namespace
}  // namespace morvidan
