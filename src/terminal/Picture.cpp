#include "terminal/Picture.h"

#include <array>

#include "console/Colours.h"
#include "console/Cp437.h"

namespace morvidan {
namespace {

constexpr int black = 0;

// A box shows as a solid block in the colour of the cell's centre pixel.
int centrePixel(const Screen& screen, int row, int column) {
  return screen.pixel(8 * (column - 1) + 4, 8 * (row - 1) + 4);
}

CellLook graphicsLook(const Screen& screen, int row, int column) {
  const Cell& cell = screen.cell(row, column);
  if (cell.boxed) {
    int centre = centrePixel(screen, row, column);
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

std::uint32_t lookSource(const Screen& screen, int row, int column) {
  const Cell& cell = screen.cell(row, column);
  bool boxed = screen.mode() == ScreenMode::graphics && cell.boxed;
  std::uint32_t centre = boxed ? centrePixel(screen, row, column) : 0;
  return 1U << 31 | static_cast<std::uint32_t>(screen.mode()) << 24 | centre << 17 |
         static_cast<std::uint32_t>(boxed) << 16 | static_cast<std::uint32_t>(cell.colour) << 8 | cell.glyph;
}

CellLook visibleLook(CellLook look) {
  if (look.character == U' ') return {U' ', 7, look.background, false};
  return look;
}

Placement placementFor(int terminalRows, int terminalColumns) {
  if (terminalRows < Screen::rows || terminalColumns < Screen::maxColumns) return {};
  return {true, (terminalRows - Screen::rows) / 2, (terminalColumns - Screen::maxColumns) / 2};
}

int cellWidth(const Screen& screen) { return Screen::maxColumns / screen.columns(); }

int cursesColour(int cgaColour, int terminalColours) {
  // CGA counts blue, green, cyan, red...; curses counts red, green, yellow, blue...
  constexpr std::array<int, 8> base = {0, 4, 2, 6, 1, 5, 3, 7};
  int colour = base[cgaColour & 7];
  bool bright = (cgaColour & 8) != 0;
  if (bright && terminalColours >= 16) colour += 8;
  return colour;
}

bool needsBold(int cgaColour, int terminalColours) {
  return (cgaColour & 8) != 0 && terminalColours < 16;
}

}  // namespace morvidan
