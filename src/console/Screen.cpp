/*
 * Keeps the display as a grid of character cells, plus a pixel plane that counts only for cells
 * marked mixed. Glyphs, blanked rows, scrolls and boxes alter the cells and are then recorded by
 * changed or changedCell, which raise version_ so that a back end can redraw just what is new.
 * Reads make pixels from the cell's glyph or box colour unless the cell is mixed. The public calls
 * count rows and columns from 1, boxCell and the arrays from 0.
 */
#include "console/Screen.h"

#include <algorithm>
#include <stdexcept>

#include "console/Font.h"

namespace morvidan {

namespace {

constexpr int cellSize = 8;
constexpr std::uint8_t graphicsGlyphColour = 3;
constexpr std::uint8_t startColour = 7;

}  // namespace

// Row or column 0 becomes a huge unsigned index, so at throws instead of reading before the array.
const Cell& Screen::cell(int row, int column) const { return cells_.at(row - 1).at(column - 1); }

std::uint8_t Screen::pixel(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= height) throw std::out_of_range("Screen::pixel");
  const Cell& shown = cells_[y / cellSize][x / cellSize];
  if (shown.mixed) return mixedPixels_[y][x];
  return cellPixel(shown, x % cellSize, y % cellSize);
}

CellPixels Screen::cellPixels(int row, int column) const {
  const Cell& shown = cell(row, column);
  CellPixels pixels{};
  int left = (column - 1) * cellSize;
  int top = (row - 1) * cellSize;
  for (int y = 0; y < cellSize; ++y) {
    for (int x = 0; x < cellSize; ++x) {
      pixels[y * cellSize + x] = shown.mixed ? mixedPixels_.at(top + y).at(left + x) : cellPixel(shown, x, y);
    }
  }
  return pixels;
}

// Only the graphics screen draws the glyphs' pixels.
std::uint8_t Screen::cellPixel(const Cell& shown, int x, int y) const {
  // A box hides the glyph, so this test comes before the glyph's bits.
  if (shown.boxed) return shown.boxColour;
  if (mode_ != ScreenMode::graphics) return 0;
  // The top bit is the leftmost pixel: x = 2 tests 0x20.
  return (glyphRows(shown.glyph)[y] & (0x80 >> x)) != 0 ? graphicsGlyphColour : 0;
}

std::string Screen::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns(); ++column) text += static_cast<char>(cell(row, column).glyph);
  return text;
}

void Screen::setMode(ScreenMode mode) {
  // The mode is set first because cellColour reads it: on the graphics screen the blanks record
  // colour 3, not 7.
  mode_ = mode;
  clearAll();
}

// The graphics screen draws every character in white; the cell records that.
std::uint8_t Screen::cellColour(std::uint8_t colour) const {
  return mode_ == ScreenMode::graphics ? graphicsGlyphColour : colour;
}

void Screen::blankRows(int first, int last, std::uint8_t colour) {
  // The fresh Cell also drops boxed and mixed, so mixedPixels_ needs no clearing.
  for (int row = first; row <= last; ++row) cells_.at(row - 1).fill(Cell{' ', cellColour(colour)});
  changed(first, last);
}

void Screen::changed(int first, int last) {
  ++version_;
  for (int row = first; row <= last; ++row) rowVersions_.at(row - 1) = version_;
  // An entry names one cell, so a wider change restarts the log and older versions get nullopt.
  changesFrom_ = version_;
  changeCount_ = 0;
}

void Screen::changedCell(int row, int column) {
  if (changeCount_ == keptChanges) {
    changed(row, row);
    return;
  }
  ++version_;
  rowVersions_[row - 1] = version_;
  changes_[changeCount_++] = static_cast<std::uint16_t>((row - 1) * maxColumns + column - 1);
}

std::optional<std::span<const std::uint16_t>> Screen::cellsChangedSince(std::uint64_t version) const {
  if (version < changesFrom_ || version > version_) return std::nullopt;
  // version_ equals changesFrom_ + changeCount_, so the difference is an index. With changesFrom_
  // 10 and three entries, version 12 yields the last entry and version 13 an empty span. The span
  // views changes_ itself, so use it before the next change.
  return std::span<const std::uint16_t>(changes_.data() + (version - changesFrom_), changeCount_ - (version - changesFrom_));
}

void Screen::clearAll() { blankRows(1, rows, startColour); }

void Screen::putGlyph(int row, int column, std::uint8_t glyph, std::uint8_t colour) {
  // The checked access comes first, as changedCell indexes the row unchecked.
  cells_.at(row - 1).at(column - 1) = Cell{glyph, cellColour(colour)};
  changedCell(row, column);
}

void Screen::scrollUp(std::uint8_t colour) {
  constexpr int lastScrolled = rows - 1;
  // Pixels move before the cells, while the mixed flags still stand in their old rows, and from
  // the top down, so that no row is overwritten before it is copied.
  for (int row = 1; row < lastScrolled; ++row) {
    for (int column = 0; column < width / cellSize; ++column) {
      if (!cells_[row][column].mixed) continue;
      for (int y = 0; y < cellSize; ++y) {
        auto from = mixedPixels_[row * cellSize + y].begin() + column * cellSize;
        std::copy(from, from + cellSize, mixedPixels_[(row - 1) * cellSize + y].begin() + column * cellSize);
      }
    }
  }
  std::move(cells_.begin() + 1, cells_.begin() + lastScrolled, cells_.begin());
  blankRows(lastScrolled, lastScrolled, colour);
  changed(1, lastScrolled);
}

void Screen::fillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  int left = std::max(std::min(x1, x2), 0);
  int right = std::min(std::max(x1, x2), width - 1);
  int top = std::max(std::min(y1, y2), 0);
  int bottom = std::min(std::max(y1, y2), height - 1);
  // A box wholly outside, such as x from -10 to -1, clips to left 0 and right -1 and leaves the
  // version alone.
  if (left > right || top > bottom) return;
  for (int row = top / cellSize; row <= bottom / cellSize; ++row) {
    for (int column = left / cellSize; column <= right / cellSize; ++column) {
      boxCell(row, column, left, top, right, bottom, colour);
    }
  }
  if (top / cellSize == bottom / cellSize && left / cellSize == right / cellSize) {
    changedCell(top / cellSize + 1, left / cellSize + 1);
  } else {
    changed(top / cellSize + 1, bottom / cellSize + 1);
  }
}

// A box over the whole cell leaves one colour; over part of it, the cell's
// pixels are kept one by one from then on.
void Screen::boxCell(int row, int column, int left, int top, int right, int bottom, std::uint8_t colour) {
  Cell& boxed = cells_[row][column];
  int cellLeft = column * cellSize;
  int cellTop = row * cellSize;
  int cellRight = cellLeft + cellSize - 1;
  int cellBottom = cellTop + cellSize - 1;
  if (left <= cellLeft && right >= cellRight && top <= cellTop && bottom >= cellBottom) {
    boxed.boxed = true;
    boxed.boxColour = colour;
    boxed.mixed = false;
    return;
  }
  if (!boxed.mixed) {
    // This must run before mixed is set, or cellPixels would read the plane's stale pixels.
    CellPixels pixels = cellPixels(row + 1, column + 1);
    for (int y = 0; y < cellSize; ++y) {
      std::copy_n(pixels.begin() + y * cellSize, cellSize, mixedPixels_[cellTop + y].begin() + cellLeft);
    }
  }
  boxed.boxed = true;
  boxed.mixed = true;
  for (int y = std::max(top, cellTop); y <= std::min(bottom, cellBottom); ++y) {
    // A box from x = 4 to 11 fills 4 to 7 in one cell and 8 to 11 in the next.
    std::fill(mixedPixels_[y].begin() + std::max(left, cellLeft), mixedPixels_[y].begin() + std::min(right, cellRight) + 1,
              colour);
  }
}

}  // namespace morvidan
