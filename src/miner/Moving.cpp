/*
 * Carries out one step of the miner and what it sets off. moveMiner aims at a target cell, hands
 * over to the lift at its door, lets checkTarget draw and judge the target, and then digs or
 * charges for it. The miner's coordinates follow the target only at the end, so a refused step
 * leaves him where he was. An EndReport that holds an ending is passed up at once. Digging
 * deposits runs digCounter down, and at 0 a new batch is placed.
 */
#include "economy/Economy.h"
#include "events/Events.h"
#include "miner/Miner.h"
#include "state/FieldPlaces.h"
#include "state/Timing.h"

namespace morvidan {

namespace {

bool inBank(const GameState& state) { return state.minerRow == bank::row && state.minerCol == bank::column; }

// Refers to the target as it stands at the call. aimTarget writes through it before moving the
// target, while that is still the miner's own cell; moveMiner reads it afterwards for the cell he
// steps at.
int& targetCell(GameState& state) { return state.grid(state.targetCol, state.targetRow); }

// The miner's cell turns open only when a step that its row allows sets off
// from it; a refused up or down step leaves it as it is.
void aimTarget(GameState& state) {
  switch (state.direction) {
    case Direction::up:
      if (refusesUp(state.minerRow)) return;
      targetCell(state) = cell::open;
      state.targetRow = state.minerRow - 1;
      // Only in the bank's column can a step up aim above the surface row.
      if (state.targetCol != bank::column && state.targetRow < surfaceRow) state.targetRow = surfaceRow;
      return;
    case Direction::down:
      if (refusesDown(state.minerRow)) return;
      targetCell(state) = cell::open;
      state.targetRow = state.minerRow + 1;
      return;
    case Direction::left:
      targetCell(state) = cell::open;
      // On the surface in the bank's column, a step to the left keeps the target on the miner
      // himself.
      if (state.minerRow != surfaceRow || state.minerCol != bank::column) state.targetCol = state.minerCol - 1;
      return;
    case Direction::right:
      targetCell(state) = cell::open;
      state.targetCol = state.minerCol + 1;
      return;
    case Direction::none:
      return;
  }
}

// When the cage is on another row or water stands in the door, the step goes on to checkTarget,
// which refuses the door's column.
bool atLiftDoor(const GameState& state) {
  return state.targetCol == liftDoorColumn && state.targetRow == state.liftRow &&
         state.grid(liftDoorColumn, state.liftRow) != cell::water;
}

// Returns when the ride is over: with an ending, or with the target moved to the cell beside the
// cage.
EndReport enterLift(Game& game) {
  game.state.minerInLift = true;
  game.console.moveCursor(game.state.liftRow, shaft::cageColumn);
  game.console.putLine(minerGlyph);
  return rideLift(game);
}

EndReport digDeposit(Game& game) {
  GameState& state = game.state;
  --state.digCounter;
  if (EndReport end = selectEvent(game)) return end;
  if (state.digCounter != 0) return std::nullopt;
  // The new size must be set before placeDeposits, which takes its count from digCounter. After a
  // batch of 35, the 35th deposit dug brings this about.
  resetDigCounter(game);
  placeDeposits(game);
  return std::nullopt;
}

bool takesDeposit(const GameState& state, int column, int row) {
  const int code = state.grid(column, row);
  if (code == cell::open || code == cell::water || code == cell::rock || code == cell::deposit) return false;
  // The cell being stepped at takes no deposit, whatever it holds.
  return column != state.targetCol || row != state.targetRow;
}

void placeOneDeposit(Game& game) {
  int column = 0;
  int row = 0;
  do {
    column = game.console.randomDraw(depositDraw::columns, depositDraw::firstColumn);
    row = game.console.randomDraw(depositDraw::rows, depositDraw::firstRow);
  } while (!takesDeposit(game.state, column, row));
  game.console.moveCursor(row, column);
  game.state.grid(column, row) = cell::deposit;
  game.console.putText(".");
  // The cell no longer takes a deposit, so the count drops with it; resetDigCounter relies on this
  // to limit the next batch.
  --game.state.cellsLeft;
}

}  // namespace

EndReport moveMiner(Game& game) {
  GameState& state = game.state;
  game.console.moveCursor(state.minerRow, state.minerCol);
  game.console.putLine(" ");
  state.targetCol = state.minerCol;
  state.targetRow = state.minerRow;
  // A step from the bank ignores the direction read: it puts the miner on the surface row and
  // sells.
  if (inBank(state)) {
    state.minerRow = surfaceRow;
    return sellGold(game);
  }
  aimTarget(state);
  state.minerInLift = false;
  if (atLiftDoor(state)) {
    if (EndReport end = enterLift(game)) return end;
  }
  // This must follow the ride, which may have changed the target from the door to the cell beside
  // the cage.
  if (checkTarget(game)) return std::nullopt;
  if (targetCell(state) == cell::deposit) return digDeposit(game);
  // An open cell costs nothing. If the charge ends the game, the miner has not moved yet.
  if (targetCell(state) != cell::open) {
    if (EndReport end = chargeDig(game)) return end;
  }
  state.minerCol = state.targetCol;
  state.minerRow = state.targetRow;
  return std::nullopt;
}

// The miner flashes on the target even when the step is refused; what
// refused it is drawn again over him.
bool checkTarget(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  const bool blocked = state.targetCol < diggingArea::firstColumn || state.targetCol > diggingArea::lastColumn;
  console.moveCursor(state.targetRow, state.targetCol);
  console.putText(minerGlyph);
  // Where the target is the miner's own cell, as after a refused up or down step, this blank wipes
  // the glyph just drawn, and showMiner puts it back.
  console.moveCursor(state.minerRow, state.minerCol);
  console.putLine(" ");
  const int code = targetCell(state);
  if (state.targetCol == liftDoorColumn || code == cell::rock || code == cell::water) {
    console.moveCursor(state.targetRow, state.targetCol);
    console.putLine(code == cell::rock ? "#" : "%");
    return true;
  }
  // The wall's glyph is restored, but its code does not refuse the step; only a column outside the
  // digging area does.
  if (code == cell::leftWall) {
    console.moveCursor(state.targetRow, state.targetCol);
    console.putLine(">");
  }
  return blocked;
}

// A shaft cell that the step bumped into shows "%" until it is drawn again here.
void showMiner(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  console.moveCursor(state.minerRow, state.minerCol);
  console.putText(minerGlyph);
  pause(game, 10);
  if (state.targetCol != liftDoorColumn) return;
  console.moveCursor(state.targetRow, liftDoorColumn);
  if (state.grid(liftDoorColumn, state.targetRow) == cell::water) {
    console.putLine("%");
    return;
  }
  console.putText(" ");
  pause(game, 10);
}

// A batch never asks for more deposits than there are earth cells to take them.
void resetDigCounter(Game& game) {
  GameState& state = game.state;
  state.digCounter = depositBatch;
  // With 12 earth cells left the batch is 12, not 35.
  if (state.cellsLeft < depositBatch) state.digCounter = state.cellsLeft;
}

// cellsLeft always equals the eligible cells, so a batch of at most
// cellsLeft deposits finds its cells.
void placeDeposits(Game& game) {
  game.console.moveCursor(3, 5);
  game.console.putLine("C E K E J  !!!");
  // The count is copied and digCounter keeps the batch's size, for digDeposit to count down.
  const int depositCount = game.state.digCounter;
  for (int deposit = 0; deposit < depositCount; ++deposit) placeOneDeposit(game);
  game.console.moveCursor(3, 5);
  // Fourteen blanks cover the message's fourteen characters.
  game.console.putLine("              ");
}

}  // namespace morvidan
