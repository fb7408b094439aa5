#include "terminal/Glyphs.h"

#include <array>
#include <string_view>

namespace morvidan {
namespace {

// Codes 0 to 31, then 128 to 255: the symbols, letters and signs as the
// nearest ASCII (accents dropped, lines as - | +, blocks and shades as #).
// The glyphs the field draws keep apart from each other and from the field's
// own ASCII (rock #, water %, deposit ., walls > <): the lift's cage (code 8)
// is |, the bottom border's triangles (16, 17) are / and \.
constexpr std::string_view asciiLow = " oovo+^o|o#mfdd*/\\|!PS_|^v><L-^v";
constexpr std::string_view asciiHigh =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###||||++||+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGnEoutOOOd8oen"
    "=+><()/~o..vn2# ";
static_assert(asciiLow.size() == 32 && asciiHigh.size() == 128);

struct AlternateGlyph {
  std::uint8_t code;
  char letter;
};
// The VT100 letters of the alternate set; double and mixed lines take the
// single line's letter.
constexpr std::array<AlternateGlyph, 56> alternate = {{
    {0x04, '`'}, {0x07, '~'}, {0x18, '-'}, {0x19, '.'}, {0x1a, '+'}, {0x1b, ','}, {0x9c, '}'},
    {0xb0, 'a'}, {0xb1, 'a'}, {0xb2, 'a'}, {0xb3, 'x'}, {0xb4, 'u'}, {0xb5, 'u'}, {0xb6, 'u'},
    {0xb7, 'k'}, {0xb8, 'k'}, {0xb9, 'u'}, {0xba, 'x'}, {0xbb, 'k'}, {0xbc, 'j'}, {0xbd, 'j'},
    {0xbe, 'j'}, {0xbf, 'k'}, {0xc0, 'm'}, {0xc1, 'v'}, {0xc2, 'w'}, {0xc3, 't'}, {0xc4, 'q'},
    {0xc5, 'n'}, {0xc6, 't'}, {0xc7, 't'}, {0xc8, 'm'}, {0xc9, 'l'}, {0xca, 'v'}, {0xcb, 'w'},
    {0xcc, 't'}, {0xcd, 'q'}, {0xce, 'n'}, {0xcf, 'v'}, {0xd0, 'v'}, {0xd1, 'w'}, {0xd2, 'w'},
    {0xd3, 'm'}, {0xd4, 'm'}, {0xd5, 'l'}, {0xd6, 'l'}, {0xd7, 'n'}, {0xd8, 'n'}, {0xd9, 'j'},
    {0xda, 'l'}, {0xdb, '0'}, {0xe3, '{'}, {0xf1, 'g'}, {0xf2, 'z'}, {0xf3, 'y'}, {0xf8, 'f'},
}};

}  // namespace

char acsLetter(std::uint8_t code) {
  for (const AlternateGlyph& glyph : alternate) {
    if (glyph.code == code) return glyph.letter;
  }
  return 0;
}

char asciiForm(std::uint8_t code) {
  if (code < asciiLow.size()) return asciiLow[code];
  if (code == 127) return '^';
  if (code < 127) return static_cast<char>(code);
  return asciiHigh[code - 128];
}

}  // namespace morvidan
