/*
 * Floods the open cells level with the spring and below it, then the spring's own cell; the miner
 * stays where he was.
 */
#include "events/Events.h"
#include "state/Grid.h"

namespace morvidan {

namespace {

void drawWater(Console& console, int row, int column) {
  console.moveCursor(row, column);
  console.putText("%");
}

}  // namespace

void springFlood(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  console.putText("PODZEMNI PRAMEN !");
  drawWater(console, state.targetRow, state.targetCol);
  // Water fills every open cell from the spring's row down, connected or not.
  for (int row = floodArea::lastRow; row >= state.targetRow; --row) {
    for (int column = floodArea::firstColumn; column <= floodArea::lastColumn; ++column) {
      int& code = state.grid(column, row);
      // Earth, rock and deposits keep their codes, and cells already under water are not drawn
      // again.
      if (code != cell::open) continue;
      code = cell::water;
      drawWater(console, row, column);
    }
  }
  // Set outside the scan because the dug cell need not be open.
  state.grid(state.targetCol, state.targetRow) = cell::water;
  drawWater(console, state.targetRow, state.targetCol);
}

}  // namespace morvidan
