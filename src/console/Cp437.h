#pragma once

#include <cstdint>
#include <optional>

namespace morvidan::cp437 {

// The Unicode character that shows the code page 437 glyph of a byte. Codes
// 1 to 31 and 127 are the classic symbols (4 is U+2666), never controls; code
// 0 is the blank glyph and shows as a space.
char32_t toUnicode(std::uint8_t code);

// The byte whose glyph is the character: ASCII (controls included) as itself,
// the symbols of 1 to 31 and 127, and the letters, box drawing and signs of
// 128 to 255. Nothing for a character that code page 437 lacks.
std::optional<std::uint8_t> fromUnicode(char32_t character);

}  // namespace morvidan::cp437
