#pragma once

namespace morvidan {

// The places of the field, in the screen's rows and columns (1-based), which
// are also the grid's indexes.

// Rows 1 to surfaceRow are open ground, columns 1 to surfaceLastColumn; the
// miner walks on the surface row.
inline constexpr int surfaceRow = 3;
inline constexpr int surfaceLastColumn = 38;

// The cell above the surface where the miner sells his gold; he starts there.
namespace bank {
constexpr int column = 27;
constexpr int row = 2;
}  // namespace bank

// The earth row between the surface and the digging area: no step ever lands on it.
inline constexpr int crustRow = 4;

// The earth the miner digs and the deposits lie in.
namespace diggingArea {
constexpr int firstColumn = 3;
constexpr int lastColumn = 33;
constexpr int firstRow = 5;
constexpr int lastRow = 22;
constexpr int columns = lastColumn - firstColumn + 1;
constexpr int rows = lastRow - firstRow + 1;
constexpr int cells = columns * rows;
}  // namespace diggingArea

// The walls either side of the earth, from the crust row down, and the border under them.
namespace walls {
constexpr int leftColumn = 2;
constexpr int rightColumn = 39;
constexpr int firstRow = crustRow;
constexpr int lastRow = diggingArea::lastRow;
constexpr int borderRow = 23;
}  // namespace walls

// The lift's shaft, three open columns from the crust row down. The cage
// spans them, the miner riding in the middle one; it moves between the
// surface row and the shaft's last row.
namespace shaft {
constexpr int firstColumn = 34;
constexpr int cageColumn = 35;
constexpr int lastColumn = 36;
constexpr int firstRow = crustRow;
constexpr int lastRow = diggingArea::lastRow;
constexpr int liftTopRow = surfaceRow;
}  // namespace shaft

// A step onto this column, on the cage's row, enters the lift.
inline constexpr int liftDoorColumn = shaft::firstColumn;

// Where a new deposit is drawn: the digging area's rows, and its columns on
// to the shaft's last (the shaft's open cells take none).
namespace depositDraw {
constexpr int firstColumn = diggingArea::firstColumn;
constexpr int columns = shaft::lastColumn - firstColumn + 1;
constexpr int firstRow = diggingArea::firstRow;
constexpr int rows = diggingArea::rows;
}  // namespace depositDraw

// No step goes up from the digging area's top row or the bank, nor down from
// the surface or the digging area's bottom row.
constexpr bool refusesUp(int row) { return row == diggingArea::firstRow || row == bank::row; }
constexpr bool refusesDown(int row) { return row == surfaceRow || row == diggingArea::lastRow; }

}  // namespace morvidan
