/*
 * Draws the miner's glyph through the screen model, reads its pixels back as colours, and enlarges
 * such a picture to a square of a given size.
 */
#include "icon/Icon.h"

#include "console/Screen.h"
#include "miner/Miner.h"
#include "picture/Picture.h"

namespace morvidan {

namespace {

constexpr int cellPixels = 8;

}  // namespace

RgbImage minerCell() {
  Screen screen;
  screen.setMode(ScreenMode::graphics);
  screen.putGlyph(1, 1, static_cast<std::uint8_t>(minerGlyph[0]), 0);
  RgbImage image{cellPixels, cellPixels, {}};
  // Rows run outermost, so pixel (x, y) lands at y * width + x, the layout that scaled and the PNG
  // encoder index by.
  for (int y = 0; y < cellPixels; ++y) {
    for (int x = 0; x < cellPixels; ++x) image.pixels.push_back(graphicsPalette.at(screen.pixel(x, y)));
  }
  return image;
}

RgbImage scaled(const RgbImage& image, int size) {
  RgbImage out{size, size, {}};
  out.pixels.reserve(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Integer division repeats source pixels: from 8 to 16, x = 4 and x = 5 both give column 2.
      int sourceX = x * image.width / size;
      int sourceY = y * image.height / size;
      out.pixels.push_back(image.pixels[static_cast<std::size_t>(sourceY) * image.width + sourceX]);
    }
  }
  return out;
}

}  // namespace morvidan
