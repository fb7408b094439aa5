#include "field/Field.h"

#include "state/FieldPlaces.h"

namespace morvidan {

namespace {

void openSurfaceRows(Grid& grid) {
  for (int row = 1; row <= surfaceRow; ++row) {
    for (int column = 1; column <= surfaceLastColumn; ++column) grid(column, row) = cell::open;
  }
}

void buildWalls(Game& game) {
  for (int row = walls::firstRow; row <= walls::lastRow; ++row) {
    game.state.grid(walls::leftColumn, row) = cell::leftWall;
    game.console.moveCursor(row, walls::leftColumn);
    game.console.putText(">");
    game.state.grid(walls::rightColumn, row) = cell::rock;
    game.console.moveCursor(row, walls::rightColumn);
    game.console.putText("<");
  }
}

void buildBottomBorder(Game& game) {
  for (int column = walls::leftColumn; column < walls::rightColumn; column += 2) {
    game.console.moveCursor(walls::borderRow, column);
    game.state.grid(column, walls::borderRow) = cell::borderEven;
    game.state.grid(column + 1, walls::borderRow) = cell::borderOdd;
    game.console.putText("\x10");
    game.console.putLine("\x11");
  }
}

void cutShaft(Game& game) {
  for (int row = shaft::firstRow; row <= shaft::lastRow; ++row) {
    for (int column = shaft::firstColumn; column <= shaft::lastColumn; ++column)
      game.state.grid(column, row) = cell::open;
    game.console.moveCursor(row, shaft::firstColumn);
    game.console.putText("   ");
  }
}

// A cell crossed by several runs is drawn each time but counted once.
void makeRock(Game& game, int column, int row) {
  game.console.moveCursor(row, column);
  game.console.putText("#");
  int& code = game.state.grid(column, row);
  if (code == cell::rock) return;
  code = cell::rock;
  --game.state.cellsLeft;
}

// A family of rock runs: the draws for its column, row and length, and the
// way a run goes from the drawn cell, which is the one before its first cell.
// Every run starts inside the digging area.
struct RunFamily {
  int columns;
  int firstColumn;
  int rows;
  int firstRow;
  int lengths;
  int shortest;
  int columnStep;
  int rowStep;
};

constexpr RunFamily horizontalRuns{
    17, diggingArea::firstColumn - 1, diggingArea::rows, diggingArea::firstRow, 11, 5, 1, 0};
constexpr RunFamily verticalRuns{
    diggingArea::columns, diggingArea::firstColumn, 11, diggingArea::firstRow - 1, 6, 3, 0, 1};

void placeRuns(Game& game, const RunFamily& family) {
  const int runCount = game.console.randomDraw(5, 1);
  for (int run = 0; run < runCount; ++run) {
    const int runCol = game.console.randomDraw(family.columns, family.firstColumn);
    const int runRow = game.console.randomDraw(family.rows, family.firstRow);
    const int runLength = game.console.randomDraw(family.lengths, family.shortest);
    for (int step = 1; step <= runLength; ++step)
      makeRock(game, runCol + step * family.columnStep, runRow + step * family.rowStep);
  }
}

}  // namespace

// The earth is one filled box; everything else of the field is printed over it.
void prepareField(Game& game) {
  game.console.drawBox(15, 24, 303, 175, 7);
  openSurfaceRows(game.state.grid);
  buildWalls(game);
  buildBottomBorder(game);
  cutShaft(game);
}

void placeRockRuns(Game& game) {
  placeRuns(game, horizontalRuns);
  placeRuns(game, verticalRuns);
}

}  // namespace morvidan
