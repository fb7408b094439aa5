/*
 * Buries the cells around the dug deposit under new earth and may take the miner's gold. The miner
 * is moved to the deposit first, a reach is drawn until it is allowed there, and then each cell in
 * reach is refilled according to its code.
 */
#include "events/Events.h"
#include "state/Grid.h"
#include "state/Timing.h"

namespace morvidan {

namespace {

constexpr int fillColour = 7;

// In columns 7 to 19 the slide must not cross row 10 from either side.
bool reachAllowed(const GameState& state, Reach reach) {
  // Since columns is at least 1, rows is at most 3. From row 7 or 13 that just touches row 10, so
  // only the nearer rows need a case below.
  if (reach.columns + reach.rows > 4) return false;
  if (state.minerCol <= 6 || state.minerCol >= 20) return true;
  switch (state.minerRow) {
    case 9:
    case 11:
      return reach.rows <= 1;
    case 8:
    case 12:
      return reach.rows <= 2;
    default:
      return true;
  }
}

Reach drawReach(Game& game) {
  Reach reach;
  // Both values are drawn again after a refusal; the loop can end because 1 and 1 passes every
  // test.
  do {
    reach.columns = game.console.randomDraw(4, 1);
    reach.rows = game.console.randomDraw(4, 1);
  } while (!reachAllowed(game.state, reach));
  return reach;
}

bool insideSlideArea(int column, int row) {
  return column >= slideArea::firstColumn && column <= slideArea::lastColumn &&
         row >= slideArea::firstRow && row <= slideArea::lastRow;
}

void paintEarth(Console& console, int column, int row) {
  // Column 3 covers x from 16 to 23.
  console.drawBox(column * 8 - 8, row * 8 - 8, column * 8 - 1, row * 8 - 1, fillColour);
}

void slideCell(Game& game, int column, int row) {
  if (!insideSlideArea(column, row)) return;
  int& code = game.state.grid(column, row);
  if (code == cell::open || code == cell::water) {
    // Refilled earth can be dug again, so it goes back into cellsLeft; earth already there is only
    // repainted.
    code = cell::earth;
    paintEarth(game.console, column, row);
    ++game.state.cellsLeft;
  } else if (code != cell::deposit && code != cell::rock) {
    paintEarth(game.console, column, row);
  }
}

void slide(Game& game, Reach reach) {
  const GameState& state = game.state;
  // A reach of 3 columns and 1 row visits 7 by 3 cells, and slideCell skips those outside the
  // area.
  for (int column = state.targetCol - reach.columns; column <= state.targetCol + reach.columns; ++column) {
    for (int row = state.targetRow - reach.rows; row <= state.targetRow + reach.rows; ++row) {
      slideCell(game, column, row);
    }
  }
}

void maybeLoseGold(Game& game) {
  // The draw is made even without gold; 1 or 2 out of ten loses it.
  const int draw = game.console.randomDraw(10, 1);
  if (draw >= 3 || game.state.goldOunces == 0) return;
  game.console.moveCursor(messageLine::row, messageLine::column);
  game.console.putText("ZTRATIL JSI SVOJE ZLATO !");
  game.state.goldOunces = 0;
  pause(game, 350);
}

}  // namespace

Reach landslide(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  // reachAllowed tests the miner's place, so it must be the slide's centre before the reach is
  // drawn.
  state.minerCol = state.targetCol;
  state.minerRow = state.targetRow;
  console.putText("SESUV !!!");
  // The deposit's dot goes, but the cell keeps its code until the miner leaves it.
  console.moveCursor(state.targetRow, state.targetCol);
  console.putLine(" ");
  const Reach reach = drawReach(game);
  slide(game, reach);
  maybeLoseGold(game);
  countedWait(game, 0, 100 * static_cast<double>(state.delayFactor));
  return reach;
}

}  // namespace morvidan
