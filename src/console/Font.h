#pragma once

#include <cstdint>

namespace morvidan {

// The 8 rows of the 8x8 code page 437 glyph, most significant bit leftmost.
const std::uint8_t* glyphRows(std::uint8_t code);

}  // namespace morvidan
