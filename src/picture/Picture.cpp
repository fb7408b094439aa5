/*
 * Turns a Screen into colours, 8 by 8 pixels for each character cell. The drawPicture that takes
 * PixelRows chooses between graphics and text by the screen's mode; the one that returns a Picture
 * makes the memory and calls it. The blink phase comes from the caller, who can get it from
 * blinkPhaseAt. Screen rows and columns count from 1 and pixels from 0, hence the "- 1" in the
 * offsets.
 */
#include "picture/Picture.h"

#include "console/Font.h"

namespace morvidan {

namespace {

constexpr int glyphSize = 8;

void drawGraphics(const Screen& screen, const PixelRows& picture) {
  for (int row = 1; row <= Screen::rows; ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      CellPixels pixels = screen.cellPixels(row, column);
      for (int y = 0; y < glyphSize; ++y) {
        Rgb* line = picture.row((row - 1) * glyphSize + y) + (column - 1) * glyphSize;
        // The mask keeps the index within the palette's four entries.
        for (int x = 0; x < glyphSize; ++x) line[x] = graphicsPalette[pixels[y * glyphSize + x] & 3];
      }
    }
  }
}

void drawCell(const Cell& cell, int row, int column, BlinkPhase phase, const PixelRows& picture) {
  // In the hidden phase a blinking cell is painted as paper throughout, so its glyph vanishes
  // without another drawing path.
  bool hidden = colour::blinks(cell.colour) && phase == BlinkPhase::hidden;
  Rgb ink = textPalette[colour::ink(cell.colour)];
  Rgb paper = textPalette[0];
  const std::uint8_t* rows = glyphRows(cell.glyph);
  int left = (column - 1) * glyphSize;
  int top = (row - 1) * glyphSize;
  for (int y = 0; y < glyphSize; ++y) {
    Rgb* line = picture.row(top + y) + left;
    for (int x = 0; x < glyphSize; ++x) {
      // The highest bit is the leftmost pixel: a row byte of 0x81 inks pixels 0 and 7.
      bool set = !hidden && (rows[y] & (0x80 >> x)) != 0;
      line[x] = set ? ink : paper;
    }
  }
}

void drawText(const Screen& screen, BlinkPhase phase, const PixelRows& picture) {
  for (int row = 1; row <= Screen::rows; ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      drawCell(screen.cell(row, column), row, column, phase, picture);
    }
  }
}

}  // namespace

BlinkPhase blinkPhaseAt(long long milliseconds) {
  // From 0 to 499 the text is visible, from 500 to 999 hidden, and at 1000 visible again.
  return (milliseconds / blinkMilliseconds) % 2 == 0 ? BlinkPhase::visible : BlinkPhase::hidden;
}

int millisecondsToNextBlink(long long milliseconds) {
  // At 1234 the remainder is 234, which leaves 266; exactly on a change the whole 500 is left.
  return static_cast<int>(blinkMilliseconds - milliseconds % blinkMilliseconds);
}

int pictureWidth(const Screen& screen) { return screen.columns() * glyphSize; }

void drawPicture(const Screen& screen, BlinkPhase phase, const PixelRows& into) {
  if (screen.mode() == ScreenMode::graphics) {
    drawGraphics(screen, into);
  } else {
    drawText(screen, phase, into);
  }
}

Picture drawPicture(const Screen& screen, BlinkPhase phase) {
  Picture picture;
  picture.width = pictureWidth(screen);
  picture.height = pictureHeight;
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  // The pointer is taken after the resize, which may move the pixels. A row length equal to the
  // width leaves no gaps, as Picture::at expects.
  drawPicture(screen, phase, PixelRows{picture.pixels.data(), picture.width});
  return picture;
}

bool hasBlinkingCells(const Screen& screen) {
  // drawGraphics takes no phase, so a graphics screen cannot change with it.
  if (screen.mode() == ScreenMode::graphics) return false;
  for (int row = 1; row <= Screen::rows; ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      if (colour::blinks(screen.cell(row, column).colour)) return true;
    }
  }
  return false;
}

}  // namespace morvidan
