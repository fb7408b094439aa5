/*
 * Moves the cage in its shaft and keeps its picture in step. rideLift reads keys and hands each up
 * or down to stepLift, until a step to the left gets the miner out or the reading ends the game.
 * state.liftRow is the cage's one position: the tests of the grid, the drawing and the way out all
 * start from it.
 */
#include <algorithm>
#include <string>

#include "miner/Miner.h"
#include "state/FieldPlaces.h"

namespace morvidan {

namespace {

constexpr const char* cageGlyph = "\x08";

// A deposit, rock or water beside the cage keeps the miner in it.
bool canLeave(const GameState& state) {
  const int beside = state.grid(diggingArea::lastColumn, state.liftRow);
  return beside == cell::open || beside == cell::earth;
}

// Stepping out only aims at the field cell beside the cage. moveMiner, which started the ride,
// then checks and digs that cell as for any other step.
void leaveLift(Game& game) {
  GameState& state = game.state;
  game.console.moveCursor(state.liftRow, shaft::cageColumn);
  game.console.putLine(" ");
  state.targetCol = diggingArea::lastColumn;
  state.targetRow = state.liftRow;
}

// Each shaft code is the character code of its own glyph.
void redrawBelowCage(Game& game) {
  GameState& state = game.state;
  const int liftCell = state.grid(shaft::firstColumn, state.liftRow + 1);
  game.console.moveCursor(state.liftRow + 1, shaft::firstColumn);
  game.console.putText(std::string(1, static_cast<char>(liftCell)));
}

void drawCage(Game& game) {
  Console& console = game.console;
  console.moveCursor(game.state.liftRow, shaft::firstColumn);
  console.putText(cageGlyph);
  if (game.state.minerInLift) {
    console.putText(minerGlyph);
    console.putLine(cageGlyph);
  } else {
    console.putText(" ");
    console.putText(cageGlyph);
  }
}

// The blank two rows up wipes the mark of a cage that has just gone down: from row 9 to row 10,
// the old mark stands on row 8 and the new one goes on row 9.
void drawTopMark(Game& game) {
  Console& console = game.console;
  const int liftRow = game.state.liftRow;
  console.moveCursor(liftRow - 2, shaft::cageColumn);
  console.putLine(" ");
  console.moveCursor(liftRow - 1, shaft::firstColumn);
  console.putText(" ");
  console.putText(cageGlyph);
  console.putText(" ");
}

}  // namespace

EndReport rideLift(Game& game) {
  GameState& state = game.state;
  // moveMiner had aimed at the lift door; the target goes back to the miner's own place for as
  // long as he rides.
  state.targetCol = state.minerCol;
  state.targetRow = state.minerRow;
  for (;;) {
    if (EndReport end = readDirection(game)) return end;
    if (state.direction == Direction::right) continue;
    LiftMotion motion = LiftMotion::none;
    if (state.direction == Direction::up) motion = LiftMotion::up;
    if (state.direction == Direction::down) motion = LiftMotion::down;
    // The miner never steps out onto the crust row: left there only draws the cage again.
    if (state.direction == Direction::left && state.liftRow != crustRow) {
      // With the way out barred, the next key is read and nothing is redrawn.
      if (!canLeave(state)) continue;
      leaveLift(game);
      return std::nullopt;
    }
    stepLift(game, motion);
  }
}

// The cage moves only into an open cell of the shaft's first column.
void stepLift(Game& game, LiftMotion motion) {
  GameState& state = game.state;
  if (motion == LiftMotion::up && state.grid(shaft::firstColumn, state.liftRow - 1) != cell::open) return;
  if (motion == LiftMotion::down && state.liftRow == shaft::lastRow) return;
  // The cell below is drawn before the next test, so a down step that it stops still shows what is
  // there.
  redrawBelowCage(game);
  if (motion == LiftMotion::down && state.grid(shaft::firstColumn, state.liftRow + 1) != cell::open) return;
  // An up step at the top passes the test above if the cell over the cage is open; max then holds
  // the cage at liftTopRow.
  if (motion == LiftMotion::up) state.liftRow = std::max(shaft::liftTopRow, state.liftRow - 1);
  if (motion == LiftMotion::down) ++state.liftRow;
  drawCage(game);
  // The row below still shows the cage's old place after an up step: from row 10 to row 9, row 10
  // is blanked.
  if (motion == LiftMotion::up) {
    game.console.moveCursor(state.liftRow + 1, shaft::firstColumn);
    game.console.putLine("   ");
  }
  drawTopMark(game);
}

}  // namespace morvidan
