/*
 * Handles the two plain finds: sandstone opens the cell, pays 4 and lets the miner in, while rock
 * closes the cell and leaves the miner where he was.
 */
#include "events/Events.h"
#include "state/Grid.h"
#include "state/Timing.h"

namespace morvidan {

void sandstone(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  console.putText("PISKOVEC, SNADNE KOPANI");
  state.grid(state.targetCol, state.targetRow) = cell::open;
  console.moveCursor(state.targetRow, state.targetCol);
  console.putText(" ");
  state.money += 4;
  pause(game, 100);
  state.minerRow = state.targetRow;
  state.minerCol = state.targetCol;
}

void hitRock(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  console.putText("SKALA !  DALE TO NEJDE !");
  // With this code the cell also stays rock when a landslide reaches it.
  state.grid(state.targetCol, state.targetRow) = cell::rock;
  console.moveCursor(state.targetRow, state.targetCol);
  console.putText("#");
  countedWait(game, 1, 10);
  pause(game, 100);
}

}  // namespace morvidan
