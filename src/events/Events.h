#pragma once

#include "state/FieldPlaces.h"
#include "state/Game.h"

namespace morvidan {

// Where every event prints its message; selectEvent blanks it afterwards.
namespace messageLine {
constexpr int row = 3;
constexpr int column = 2;
constexpr int width = 25;
}  // namespace messageLine

// The area a landslide may refill: the digging area and the row above it.
namespace slideArea {
constexpr int firstColumn = diggingArea::firstColumn;
constexpr int lastColumn = diggingArea::lastColumn;
constexpr int firstRow = crustRow;
constexpr int lastRow = diggingArea::lastRow;
}  // namespace slideArea

// The rectangle a spring floods, from its own row down to lastRow: the
// digging area's columns on to the right wall, the shaft's with them.
namespace floodArea {
constexpr int firstColumn = diggingArea::firstColumn;
constexpr int lastColumn = walls::rightColumn - 1;
constexpr int lastRow = diggingArea::lastRow;
}  // namespace floodArea

// A deposit at (targetCol, targetRow) is dug: a new gold price, one of the
// five events drawn with equal chance, the status lines, the message line
// blanked. Reports the win when the status lines find one.
[[nodiscard]] EndReport selectEvent(Game& game);

// How far a landslide reaches either side of its cell.
struct Reach {
  int columns = 0;
  int rows = 0;
};

// The events; a nugget tells its ounces, a landslide its reach.
int findNugget(Game& game);
void springFlood(Game& game);
Reach landslide(Game& game);
void sandstone(Game& game);
void hitRock(Game& game);

}  // namespace morvidan
