#include "economy/Economy.h"
#include "field/Field.h"
#include "game/Flow.h"
#include "miner/Miner.h"
#include "scores/Scores.h"
#include "state/FieldPlaces.h"

namespace morvidan {

namespace {

// The trap is armed before the score file is opened, so that a missing or
// broken file is mended by the recovery instead of ending the program.
void readScoreFile(Game& game) {
  game.console.trap().arm([&game] { saveScores(game); });
  game.console.trap().guard([&game] { loadScores(game); });
  putKeptEntries(game);
}

}  // namespace

void setCounters(GameState& state) {
  state.digCounter = depositBatch;
  state.cellsLeft = diggingArea::cells;
  state.tableState = TableState::defaultsNotYetReplaced;
}

void setStartValues(GameState& state) {
  state.minerCol = bank::column;
  state.minerRow = bank::row;
  state.money = 500;
  state.liftRow = shaft::liftTopRow;
}

void startUp(Game& game) {
  calibrateSpeed(game);
  setCounters(game.state);
  readScoreFile(game);
  game.console.clearScreen();
  game.console.setGraphicsScreen();
  setStartValues(game.state);
  prepareField(game);
  drawBank(game);
  // The start money is far from a win: these status lines end nothing.
  static_cast<void>(drawGoldPrice(game));
  stepLift(game, LiftMotion::none);
  placeRockRuns(game);
  placeDeposits(game);
}

void drawBank(Game& game) {
  Console& console = game.console;
  console.moveCursor(2, 20);
  console.putText("BANKA:");
  console.putText("[");
  console.putText(minerGlyph);
  console.putText("]");
}

}  // namespace morvidan
