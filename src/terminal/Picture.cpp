/*
 * Works out what each screen cell looks like and where the picture stands, without sending
 * anything to the terminal. lookOf picks the graphics or the text reading by the screen's mode,
 * and visibleLook then evens out blanks so that looks can be compared. Colours stay CGA numbers up
 * to cursesColour and needsBold, which must be given the same terminal colour count to agree.
 */
#include "terminal/Picture.h"

#include <array>

#include "console/Colours.h"
#include "console/Cp437.h"

namespace morvidan {
namespace {

constexpr int black = 0;

CellLook graphicsLook(const Screen& screen, int row, int column) {
  const Cell& cell = screen.cell(row, column);
  // Pixels count from 0 but rows and columns from 1: row 2, column 3 samples pixel (20, 12). A
  // centre of 0 falls through to the glyph.
  if (cell.boxed) {
    // A box shows as a solid block in the colour of the cell's centre pixel.
    int centre = screen.pixel(8 * (column - 1) + 4, 8 * (row - 1) + 4);
    if (centre != 0) {
      int colour = paletteColour(centre);
      return {U' ', colour, colour, false};
    }
  }
  return {cp437::toUnicode(cell.glyph), paletteColour(cell.colour), black, false};
}

CellLook textLook(const Cell& cell) {
  return {cp437::toUnicode(cell.glyph), colour::ink(cell.colour), black, colour::blinks(cell.colour)};
}

}  // namespace

int paletteColour(int pixel) { return colour::ofPixel[pixel & 3]; }

CellLook lookOf(const Screen& screen, int row, int column) {
  if (screen.mode() == ScreenMode::graphics) return graphicsLook(screen, row, column);
  return textLook(screen.cell(row, column));
}

CellLook visibleLook(CellLook look) {
  // 7 is CellLook's default foreground, so a blank on black equals visibleLook({}), which
  // pictureRows compares with.
  if (look.character == U' ') return {U' ', 7, look.background, false};
  return look;
}

int pictureRows(const Screen& screen) {
  constexpr int lastRow = Screen::rows;
  const CellLook blank = visibleLook({});
  for (int column = 1; column <= screen.columns(); ++column) {
    if (visibleLook(lookOf(screen, lastRow, column)) != blank) return lastRow;
  }
  return lastRow - 1;
}

int rowsNeeded(int rows, int rowsBelow) { return rows + rowsBelow; }

Placement placementFor(int terminalRows, int terminalColumns, int rows, int rowsBelow) {
  const int needed = rowsNeeded(rows, rowsBelow);
  if (terminalRows < needed || terminalColumns < Screen::maxColumns) return {false, 0, 0, rows};
  // 30 rows by 100 columns with 24 + 2 needed gives top 2, left 10; an odd spare row ends up
  // below.
  return {true, (terminalRows - needed) / 2, (terminalColumns - Screen::maxColumns) / 2, rows};
}

std::string tooSmallMessage(int rows, int rowsBelow) {
  return "Please enlarge the terminal to " + std::to_string(Screen::maxColumns) + "x" +
         std::to_string(rowsNeeded(rows, rowsBelow));
}

int cellWidth(const Screen& screen) { return Screen::maxColumns / screen.columns(); }

int cursesColour(int cgaColour, int terminalColours) {
  // CGA counts blue, green, cyan, red...; curses counts red, green, yellow, blue...
  constexpr std::array<int, 8> base = {0, 4, 2, 6, 1, 5, 3, 7};
  // CGA 9 becomes 4, then 12 with 16 colours; with 8 it stays 4 and needsBold is true.
  int colour = base[cgaColour & 7];
  bool bright = (cgaColour & 8) != 0;
  if (bright && terminalColours >= 16) colour += 8;
  return colour;
}

bool needsBold(int cgaColour, int terminalColours) {
  return (cgaColour & 8) != 0 && terminalColours < 16;
}

}  // namespace morvidan
