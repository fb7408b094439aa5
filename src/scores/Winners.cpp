/*
 * Ranks a new score against the five winners, draws the table and starts its save. Sorting works
 * on a copy of six entries, and sortScores alone writes the best five back. Drawing sorts nothing,
 * so the table must be in order before it.
 */
#include <algorithm>
#include <utility>

#include "console/NumberFormat.h"
#include "scores/Scores.h"

namespace morvidan {

// A text of four characters starts at 29 - 4 = 25 and fills columns 25 to 28.
int scoreColumn(float score) { return 29 - static_cast<int>(numberText(score).size()); }

void showWinners(Game& game) {
  Console& console = game.console;
  const ScoreTable& table = game.state.scores;
  console.clearScreen();
  console.moveCursor(1, 1);
  console.putLine("Skore : ");
  console.moveCursor(1, 8);
  console.putNumberLine(newEntryAsShown(table).score);
  console.moveCursor(6, 11);
  console.putLine("TABULKA VITEZU");
  console.moveCursor(8, 7);
  console.putLine("======================");
  console.putLine("");
  for (int rank = 1; rank <= tableSize; ++rank) {
    const ScoreEntry& entry = table.entries[rank - 1];
    console.tabTo(6);
    console.putNumber(static_cast<float>(rank));
    console.putText(".");
    console.tabTo(11);
    console.putText(entry.name);
    console.tabTo(scoreColumn(entry.score));
    console.putNumberLine(entry.score);
    console.putLine("");
  }
}

bool entersTable(const ScoreTable& table) {
  float score = table.newEntry.score;
  // A tie with fifth place stays out; the zero test matters when fifth place is negative.
  return score > table.entries[tableSize - 1].score && score != 0;
}

// Starts again from the top after every swap; only a strictly greater score
// moves up, so equal scores keep their order.
std::array<ScoreEntry, tableSize + 1> sortedWithNewEntry(const ScoreTable& table) {
  std::array<ScoreEntry, tableSize + 1> all;
  std::copy(table.entries.begin(), table.entries.end(), all.begin());
  all[tableSize] = table.newEntry;
  std::size_t k = 0;
  while (k < tableSize) {
    if (all[k + 1].score > all[k].score) {
      std::swap(all[k], all[k + 1]);
      // Each swap removes one inversion, so the restarts end: 5 4 3 2 1 with a new 6 takes five
      // swaps.
      k = 0;
    } else {
      ++k;
    }
  }
  return all;
}

void sortScores(ScoreTable& table) {
  const auto all = sortedWithNewEntry(table);
  // newEntry and newRank stay untouched here, so the rank must be set elsewhere.
  std::copy_n(all.begin(), tableSize, table.entries.begin());
}

const ScoreEntry& newEntryAsShown(const ScoreTable& table) {
  const bool sortedIn = table.newRank >= 1 && table.newRank <= tableSize;
  return sortedIn ? table.entries[table.newRank - 1] : table.newEntry;
}

void storeWinners(Game& game) {
  // Set before the save, since tableState says what a save writes.
  game.state.tableState = TableState::storesEntry;
  saveScores(game);
}

}  // namespace morvidan
