#include "terminal/Glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace morvidan {
namespace {

TEST(NarrowGlyphs, EveryCodeHasAPrintableAsciiForm) {
  for (int code = 0; code < 256; ++code) {
    char shown = asciiForm(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(shown >= 0x20 && shown <= 0x7e) << code;
  }
}

TEST(NarrowGlyphs, AsciiStaysItselfAndLettersLoseTheirAccents) {
  for (int code = 0x20; code < 0x7f; ++code) EXPECT_EQ(asciiForm(static_cast<std::uint8_t>(code)), code);
  struct Case {
    std::uint8_t code;
    char shown;
  };
  const Case cases[] = {{0x80, 'C'}, {0x82, 'e'}, {0x8e, 'A'}, {0x99, 'O'}, {0xa4, 'n'}, {0xe1, 'B'},
                        {0xff, ' '}, {0x00, ' '}, {0x08, '#'}, {0x10, '>'}, {0x7f, '^'}, {0xc4, '-'}};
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
  for (int code : {0x41, 0x20, 0x2e, 0x3e, 0x82, 0x08}) EXPECT_EQ(acsLetter(static_cast<std::uint8_t>(code)), 0) << code;
}

}  // namespace
}  // namespace morvidan
