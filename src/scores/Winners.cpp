
#include "console/NumberFormat.h"
#include "scores/Scores.h"

namespace morvidan {

namespace {

void swapEntries(ScoreTable& table, int k) {
  table.scoreValues[swapSlot] = table.scoreValues[k];
  table.scoreValues[k] = table.scoreValues[k + 1];
  table.scoreValues[k + 1] = table.scoreValues[swapSlot];
  table.scoreValues[swapSlot] = 0;
  table.scoreNames[swapSlot] = table.scoreNames[k];
  table.scoreNames[k] = table.scoreNames[k + 1];
  table.scoreNames[k + 1] = table.scoreNames[swapSlot];
}

}  // namespace

int scoreColumn(float score) { return 29 - static_cast<int>(numberText(score).size()); }

void showWinners(Game& game) {
  Console& console = game.console;
  const ScoreTable& table = game.state.scores;
  console.clearScreen();
  console.moveCursor(1, 1);
  console.putLine("Skore : ");
  console.moveCursor(1, 8);
  console.putNumberLine(table.scoreValues[table.newIndex]);
  console.moveCursor(6, 11);
  console.putLine("TABULKA VITEZU");
  console.moveCursor(8, 7);
  console.putLine("======================");
  console.putLine("");
  for (int count = 1; count <= 2 * tableSize; count += 2) {
    int i = (count + 1) / 2;
    console.tabTo(6);
    console.putNumber(static_cast<float>(i));
    console.putText(".");
    console.tabTo(11);
    console.putText(table.scoreNames[i]);
    console.tabTo(scoreColumn(table.scoreValues[i]));
    console.putNumberLine(table.scoreValues[i]);
    console.putLine("");
  }
}

bool entersTable(const ScoreTable& table) {
  float score = table.scoreValues[checkSlot];
  return score > table.scoreValues[tableSize] && score != 0;
}

void sortScores(Game& game) { sortScores(game.state.scores); }

// Starts again from the top after every swap; only a strictly greater score
// moves up, so equal scores keep their order.
void sortScores(ScoreTable& table) {
  int k = 1;
  while (k <= tableSize) {
    if (table.scoreValues[k + 1] > table.scoreValues[k]) {
      swapEntries(table, k);
      k = 1;
    } else {
      ++k;
    }
  }
}

void storeWinners(Game& game) {
  game.state.firstLoad = 0;
  saveScores(game);
}

}  // namespace morvidan
