#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace morvidan {

enum class ScreenMode { startUp, text, graphics };

// What one character cell holds. The back ends draw from these cells; those
// that show pixels make them from the cells when they present.
struct Cell {
  std::uint8_t glyph = ' ';
  // Text screens: colour 0 to 31 (16 to 31 blink). Graphics screen: always 3.
  std::uint8_t colour = 7;
  // A box has covered some of the cell's pixels since its glyph was printed.
  bool boxed = false;
  // Of a boxed cell: every pixel has the colour of the last box, which
  // covered the whole cell...
  std::uint8_t boxColour = 0;
  // ...unless boxes covered only part of it since: the screen then keeps
  // the cell's pixels one by one.
  bool mixed = false;
};

// Colours 0 to 3 of a cell's 8x8 pixels, row by row.
using CellPixels = std::array<std::uint8_t, 64>;

// The display model: the start-up text mode (80x25), the 40x25 text screen
// and the 320x200 four-colour graphics plane with its 40x25 cells.
// Rows and columns are 1-based throughout.
class Screen {
 public:
  static constexpr int rows = 25;
  static constexpr int maxColumns = 80;
  static constexpr int width = 320;
  static constexpr int height = 200;

  ScreenMode mode() const { return mode_; }
  int columns() const { return mode_ == ScreenMode::startUp ? 80 : 40; }
  const Cell& cell(int row, int column) const;
  // Graphics plane only: colour 0 to 3 of pixel (x, y).
  std::uint8_t pixel(int x, int y) const;
  // The graphics plane's pixels of one cell.
  CellPixels cellPixels(int row, int column) const;
  // Bumped by every change, so a back end can skip presenting an unchanged screen.
  std::uint64_t version() const { return version_; }
  // The version of the row's last change, so that a back end can pass over
  // the rows that did not change since it drew them.
  std::uint64_t rowVersion(int row) const { return rowVersions_.at(row - 1); }
  // The cells changed since the given version, as (row - 1) * maxColumns +
  // column - 1, oldest first, a cell as often as it changed; none when the
  // screen no longer knows (a change of more than one cell came since, or
  // more changes than it keeps), so that a back end that drew the screen at
  // that version looks at these cells only.
  std::optional<std::span<const std::uint16_t>> cellsChangedSince(std::uint64_t version) const;

  // The glyphs of one row as bytes (columns() of them), for tests and diagnostics.
  std::string rowText(int row) const;

  // Changes, used by the console layer only.
  void setMode(ScreenMode mode);
  // Blanks rows first..last, their pixels included.
  void blankRows(int first, int last, std::uint8_t colour);
  // Every row blank and every pixel 0.
  void clearAll();
  void putGlyph(int row, int column, std::uint8_t glyph, std::uint8_t colour);
  // Scrolls rows 1 to 24 up by one; row 24 becomes blank, row 25 is kept.
  void scrollUp(std::uint8_t colour);
  // Fills the clipped rectangle (corners included) with colour 0 to 3.
  void fillBox(int x1, int y1, int x2, int y2, std::uint8_t colour);

 private:
  std::uint8_t cellColour(std::uint8_t colour) const;
  // Pixel (x, y) of the cell (0 to 7 each way), from what the cell holds.
  std::uint8_t cellPixel(const Cell& cell, int x, int y) const;
  // The part of a box that falls in one cell (0-based); cell pixels inclusive.
  void boxCell(int row, int column, int left, int top, int right, int bottom, std::uint8_t colour);
  // A new version, which rows first..last take as theirs.
  void changed(int first, int last);
  // A new version that changed this one cell only.
  void changedCell(int row, int column);

  ScreenMode mode_ = ScreenMode::startUp;
  std::array<std::array<Cell, maxColumns>, rows> cells_{};
  // The pixels of the mixed cells; what the others hold here means nothing.
  std::array<std::array<std::uint8_t, width>, height> mixedPixels_{};
  std::uint64_t version_ = 0;
  std::array<std::uint64_t, rows> rowVersions_{};
  // The cells changed one at a time since version changesFrom_, one per version.
  static constexpr std::size_t keptChanges = 256;
  std::array<std::uint16_t, keptChanges> changes_{};
  std::size_t changeCount_ = 0;
  std::uint64_t changesFrom_ = 0;
};

}  // namespace morvidan
