/*
 * Pays out one to three ounces, shows a star on the dug cell for a while, then clears it and moves
 * the miner in.
 */
#include "events/Events.h"
#include "state/Grid.h"
#include "state/Timing.h"

namespace morvidan {

int findNugget(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  const int nuggetOunces = console.randomDraw(3, 1);
  // Only the state changes here; the new total appears when selectEvent calls showStatus after the
  // event.
  state.goldOunces += static_cast<float>(nuggetOunces);
  console.putText("ZLATY VALOUN, ");
  console.putNumber(static_cast<float>(nuggetOunces));
  console.putLine(" OZS.");
  state.grid(state.targetCol, state.targetRow) = cell::open;
  console.moveCursor(state.targetRow, state.targetCol);
  console.putText("*");
  for (int round = 0; round < 10; ++round) {
    pause(game, 40);
    countedWait(game, 1, 50);
  }
  console.moveCursor(state.targetRow, state.targetCol);
  console.putText(" ");
  state.minerRow = state.targetRow;
  state.minerCol = state.targetCol;
  return nuggetOunces;
}

}  // namespace morvidan
