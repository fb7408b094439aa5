/*
 * Charges for a dig and ends the game at either limit of the money. A win leaves by an exception,
 * while bankruptcy clears the screen, prints its message and goes on to gameOverPause.
 */
#include "economy/Economy.h"
#include "state/FieldPlaces.h"
#include "state/Timing.h"

namespace morvidan {

namespace {

constexpr float digCost = 5;

// Pressing against the floor or the ceiling of the field digs nothing: the
// target is then the miner's own cell.
bool charged(const GameState& state) {
  // Only the direction into the edge is free; digging sideways along it still costs.
  if (state.minerRow == diggingArea::lastRow) return state.direction != Direction::down;
  if (state.minerRow == diggingArea::firstRow) return state.direction != Direction::up;
  return true;
}

}  // namespace

void chargeDig(Game& game) {
  GameState& state = game.state;
  // winGame throws, so a winner is not charged.
  if (state.money >= winningMoney) winGame(game);
  if (charged(state)) {
    state.money = state.money - digCost;
    --state.cellsLeft;
    showStatus(game);
  }
  // Exactly 0 is bankrupt: the last 5 spent ends the game.
  if (state.money > 0) return;
  goBankrupt(game);
}

void winGame(Game&) { throw GameEnded{Ending::win}; }

void goBankrupt(Game& game) {
  game.console.clearScreen();
  game.console.putLine("ZBANKROTOVAL JSI  !!!");
  gameOverPause(game);
}

void announceWin(Game& game) {
  Console& console = game.console;
  console.clearScreen();
  console.putLine();
  console.putLine();
  for (int line = 0; line < 9; ++line) console.putLine("VYHRAL JSI !!!");
  console.putLine();
  console.putLine("TED MUZES VSE PRODAT");
  console.putLine("VELIKE SPOLECNOSTI");
  pause(game, 800);
}

}  // namespace morvidan
