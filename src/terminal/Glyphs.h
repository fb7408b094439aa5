#pragma once

#include <cstdint>

namespace morvidan {

// How a code page 437 glyph shows on a terminal whose character set is not
// UTF-8, so that nothing but ASCII reaches it. Lines, corners, blocks, the
// diamond, the bullet and a few signs are characters of the terminal's
// alternate set: acsLetter gives the letter ncurses names them by (ACS_HLINE
// is 'q', ACS_DIAMOND '`'), 0 for a glyph that has none. Every glyph also
// has its nearest printable ASCII form.
char acsLetter(std::uint8_t code);
char asciiForm(std::uint8_t code);

}  // namespace morvidan
