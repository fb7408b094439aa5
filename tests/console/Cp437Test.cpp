/*
 * Checks the conversions between code page 437 bytes and Unicode in both directions. A table pins
 * chosen symbols, the system's iconv confirms codes 128 to 255, and a round trip shows that the
 * glyphs of codes 1 to 255 are distinct and lead back to their codes. Characters that have no code
 * must give an empty result.
 */
#include "console/Cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <set>
#include <string>

namespace morvidan {
namespace {

TEST(Cp437, SymbolsInPlaceOfControlsAndLetters) {
  struct Case {
    std::uint8_t code;
    char32_t shown;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {4, U'\u2666'},   {7, U'\u2022'},   {8, U'\u25D8'},
      {9, U'\u25CB'},   {10, U'\u25D9'},  {13, U'\u266A'},  {16, U'\u25BA'},  {17, U'\u25C4'},
      {26, U'\u2192'},  {27, U'\u2190'},  {31, U'\u25BC'},  {32, U' '},       {65, U'A'},
      {126, U'~'},      {127, U'\u2302'}, {128, U'\u00C7'}, {158, U'\u20A7'}, {176, U'\u2591'},
      {179, U'\u2502'}, {201, U'\u2554'}, {219, U'\u2588'}, {224, U'\u03B1'}, {254, U'\u25A0'},
      {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::toUnicode(c.code), c.shown) << "code " << int(c.code);
  }
}

TEST(Cp437, NoCodeShowsAsAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    char32_t shown = cp437::toUnicode(static_cast<std::uint8_t>(code));
    EXPECT_GE(shown, U' ') << "code " << code;
    // U+007F to U+009F are delete and the C1 controls, which a terminal may act on instead of
    // drawing.
    EXPECT_FALSE(shown >= 0x7F && shown < 0xA0) << "code " << code;
  }
}

// The system's own converter is an independent account of the upper half.
TEST(Cp437, UpperHalfAgreesWithTheSystemConverter) {
  iconv_t converter = iconv_open("UTF-32LE", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 converter installed";
  for (int code = 128; code < 256; ++code) {
    char in = static_cast<char>(code);
    char out[4] = {};
    // iconv moves these pointers and lowers the counts, so they are set anew for each code.
    char* inPointer = &in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft), std::size_t(-1));
    // The lowest byte comes first: for code 128 the bytes C7 00 00 give U+00C7. The fourth byte is
    // zero for any Unicode character.
    char32_t expected = char32_t(std::uint8_t(out[0])) | char32_t(std::uint8_t(out[1])) << 8 |
                        char32_t(std::uint8_t(out[2])) << 16;
    EXPECT_EQ(cp437::toUnicode(static_cast<std::uint8_t>(code)), expected) << "code " << code;
  }
  iconv_close(converter);
}

TEST(Cp437, EveryGlyphReadsBackAsItsCode) {
  std::set<char32_t> seen;
  // Code 0 shows as a blank, as code 32 does, so it would break the uniqueness check.
  for (int code = 1; code < 256; ++code) {
    char32_t shown = cp437::toUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(shown).second) << "code " << code << " shares its glyph";
    EXPECT_EQ(cp437::fromUnicode(shown), code) << "code " << code;
  }
}

TEST(Cp437, AsciiIncludingControlsIsItself) {
  // Code 1 is thus reached from two characters, U+0001 and its glyph U+263A.
  for (char32_t character : {U'\0', U'\x01', U'\t', U'\x1b', U' ', U'a', U'Z', U'\x7f'}) {
    EXPECT_EQ(cp437::fromUnicode(character), static_cast<std::uint8_t>(character));
  }
}

TEST(Cp437, CharactersOutsideTheCodePageGiveNothing) {
  for (char32_t character : {U'\u010D', U'\u0159', U'\u20AC', U'\u0080', U'\u00A4', U'\u2603',
                             U'\U0001F600', U'\u25D7', U'\uFFFD'}) {
    EXPECT_FALSE(cp437::fromUnicode(character).has_value()) << std::hex << std::uint32_t(character);
  }
}

}  // namespace
}  // namespace morvidan
