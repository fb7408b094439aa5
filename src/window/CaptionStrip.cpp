/*
 * Draws a caption's status and message as two lines of 8 by 8 glyphs on a black picture of fixed
 * size.
 */
#include "window/CaptionStrip.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/Font.h"
#include "picture/Layout.h"

namespace morvidan {

namespace {

constexpr int glyphSize = 8;
constexpr int margin = (captionTextHeight - captionRows * glyphSize) / 2;
constexpr int columns = captionTextWidth / glyphSize;
constexpr Rgb ink = textPalette[15];

void drawLine(Picture& picture, const std::string& text, int top) {
  // Text beyond the last whole column is cut; drawn further, it would wrap into the next pixel
  // row.
  const int length = std::min(static_cast<int>(text.size()), columns);
  for (int column = 0; column < length; ++column) {
    const std::uint8_t* rows = glyphRows(static_cast<std::uint8_t>(text[column]));
    for (int y = 0; y < glyphSize; ++y) {
      for (int x = 0; x < glyphSize; ++x) {
        // The high bit is the leftmost pixel: a row of 0xC0 lights x = 0 and x = 1. Unlit pixels
        // keep the background.
        if ((rows[y] & (0x80 >> x)) == 0) continue;
        picture.pixels[static_cast<std::size_t>(top + y) * picture.width + column * glyphSize + x] = ink;
      }
    }
  }
}

}  // namespace

Picture drawCaption(const Caption& caption) {
  Picture picture{captionTextWidth, captionTextHeight,
                  std::vector<Rgb>(static_cast<std::size_t>(captionTextWidth) * captionTextHeight, 0)};
  const std::array<const std::string*, captionRows> lines = {&caption.status, &caption.message};
  for (int line = 0; line < captionRows; ++line) drawLine(picture, *lines[line], margin + line * glyphSize);
  return picture;
}

}  // namespace morvidan
