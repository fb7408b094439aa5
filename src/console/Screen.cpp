#include "console/Screen.h"

#include <algorithm>

#include "console/Font.h"

namespace morvidan {

namespace {

constexpr int cellSize = 8;
constexpr std::uint8_t graphicsGlyphColour = 3;
constexpr std::uint8_t startColour = 7;

}  // namespace

const Cell& Screen::cell(int row, int column) const { return cells_.at(row - 1).at(column - 1); }

std::uint8_t Screen::pixel(int x, int y) const { return pixels_.at(y).at(x); }

std::string Screen::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns(); ++column) text += static_cast<char>(cell(row, column).glyph);
  return text;
}

void Screen::setMode(ScreenMode mode) {
  mode_ = mode;
  clearAll();
}

// The graphics screen draws every character in white; the cell records that.
std::uint8_t Screen::cellColour(std::uint8_t colour) const {
  return mode_ == ScreenMode::graphics ? graphicsGlyphColour : colour;
}

void Screen::blankRows(int first, int last, std::uint8_t colour) {
  for (int row = first; row <= last; ++row) {
    cells_.at(row - 1).fill(Cell{' ', cellColour(colour), false});
    for (int y = (row - 1) * cellSize; y < row * cellSize; ++y) pixels_[y].fill(0);
  }
  changed(first, last);
}

void Screen::changed(int first, int last) {
  ++version_;
  for (int row = first; row <= last; ++row) rowVersions_.at(row - 1) = version_;
}

void Screen::clearAll() { blankRows(1, rows, startColour); }

void Screen::putGlyph(int row, int column, std::uint8_t glyph, std::uint8_t colour) {
  cells_.at(row - 1).at(column - 1) = Cell{glyph, cellColour(colour), false};
  if (mode_ == ScreenMode::graphics) drawGlyphPixels(row, column, glyph);
  changed(row, row);
}

void Screen::drawGlyphPixels(int row, int column, std::uint8_t glyph) {
  const std::uint8_t* pattern = glyphRows(glyph);
  for (int line = 0; line < cellSize; ++line) {
    auto& pixelRow = pixels_.at((row - 1) * cellSize + line);
    for (int bit = 0; bit < cellSize; ++bit) {
      bool lit = (pattern[line] & (0x80 >> bit)) != 0;
      pixelRow.at((column - 1) * cellSize + bit) = lit ? graphicsGlyphColour : 0;
    }
  }
}

void Screen::scrollUp(std::uint8_t colour) {
  constexpr int lastScrolled = rows - 1;
  std::move(cells_.begin() + 1, cells_.begin() + lastScrolled, cells_.begin());
  std::move(pixels_.begin() + cellSize, pixels_.begin() + lastScrolled * cellSize, pixels_.begin());
  blankRows(lastScrolled, lastScrolled, colour);
  changed(1, lastScrolled);
}

void Screen::fillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  int left = std::max(std::min(x1, x2), 0);
  int right = std::min(std::max(x1, x2), width - 1);
  int top = std::max(std::min(y1, y2), 0);
  int bottom = std::min(std::max(y1, y2), height - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) std::fill(pixels_[y].begin() + left, pixels_[y].begin() + right + 1, colour);
  for (int row = top / cellSize; row <= bottom / cellSize; ++row)
    for (int column = left / cellSize; column <= right / cellSize; ++column) cells_[row][column].boxed = true;
  changed(top / cellSize + 1, bottom / cellSize + 1);
}

}  // namespace morvidan
