/*
 * Finds a glyph in SDL2_gfx's font table; code 65 starts at byte 520.
 */
#include "console/Font.h"

#include <SDL2/SDL2_gfxPrimitives_font.h>

namespace morvidan {

const std::uint8_t* glyphRows(std::uint8_t code) { return &gfxPrimitivesFontdata[code * 8]; }

}  // namespace morvidan
