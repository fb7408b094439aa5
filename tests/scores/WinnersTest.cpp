/*
 * Tests the high-score table in three steps: how it is drawn, how a new entry is sorted in, and
 * how it is stored. Each test builds a fresh Rig and fills its ScoreTable directly, so no game has
 * to be played first. The drawing tests read the result back from the console's screen, and the
 * storing test reads it back by starting a second Rig on the files of the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scores/ScoreRig.h"

namespace morvidan::testing {
namespace {

// The glyphs of row from column first (1-based) on.
std::string textAt(const Console& console, int row, int first, std::size_t length) {
  // Screen columns count from 1 and string positions from 0, hence the minus one. A first of 0
  // would wrap to a huge position and make substr throw.
  return console.screen().rowText(row).substr(static_cast<std::size_t>(first - 1), length);
}

TEST(Winners, DefaultTableOnTheTextScreen) {
  Rig rig;
  ScoreTable& scores = rig.game.state.scores;
  putEntries(scores, defaultEntries);
  // A rank just past the table means the score did not make the list, so the score line has to
  // come from newEntry, here 500.
  scores.newRank = tableSize + 1;
  scores.newEntry.score = 500;
  rig.console.setTextScreen();
  rig.console.setTextColour(12);
  showWinners(rig.game);

  const Console& console = rig.console;
  EXPECT_EQ(textAt(console, 1, 1, 13), "Skore : 500  ");
  EXPECT_EQ(textAt(console, 6, 11, 14), "TABULKA VITEZU");
  EXPECT_EQ(textAt(console, 8, 6, 24), " ====================== ");
  for (int i = 1; i <= tableSize; ++i) {
    // Entries stand on every second row: rank 1 on row 10, rank 5 on row 18. The row under each
    // must stay blank.
    int row = 8 + 2 * i;
    const Entry& entry = defaultEntries[static_cast<std::size_t>(i - 1)];
    // The cast drops the fraction digits that to_string would print for a float.
    std::string digits = std::to_string(static_cast<int>(entry.score));
    EXPECT_EQ(textAt(console, row, 6, 5), " " + std::to_string(i) + " . ") << row;
    EXPECT_EQ(textAt(console, row, 11, entry.name.size() + 1), entry.name + " ") << row;
    // Scores are right-aligned to column 28. For 20000 the text starts at 29 - 5 - 1 = 23 and is 7
    // long: a blank, the digits in columns 24 to 28, and a blank.
    EXPECT_EQ(textAt(console, row, 29 - static_cast<int>(digits.size()) - 1, digits.size() + 2), " " + digits + " ")
        << "last digit in column 28, row " << row;
    EXPECT_EQ(console.screen().rowText(row + 1), std::string(40, ' ')) << row + 1;
  }
  EXPECT_EQ(console.screen().rowText(9), std::string(40, ' '));
  EXPECT_EQ(console.screen().cell(10, 11).colour, 12);
  EXPECT_EQ(console.cursorRow(), 20);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.textColour(), 12) << "the colour is left as it was";
}

TEST(Winners, NegativeScoresAndLongNamesKeepTheirColumns) {
  Rig rig;
  ScoreTable& scores = rig.game.state.scores;
  putEntries(scores, {{{"ABCDEFGHI", 9}, {"B", -5}, {"C", -12345}, {"D", 0}, {"E", 123456}}});
  // With a rank inside the table the score line shows that entry's own score, here the -5 of B;
  // newEntry is not set in this test.
  scores.newRank = 2;
  rig.console.setTextScreen();
  showWinners(rig.game);
  EXPECT_EQ(textAt(rig.console, 1, 1, 11), "Skore :-5  ");
  EXPECT_EQ(textAt(rig.console, 10, 11, 18), "ABCDEFGHI        9");
  // The minus sign takes a column on the left, so the last digit stays in column 28.
  EXPECT_EQ(textAt(rig.console, 12, 26, 4), " -5 ");
  EXPECT_EQ(textAt(rig.console, 14, 22, 8), " -12345 ");
  EXPECT_EQ(textAt(rig.console, 16, 27, 3), " 0 ");
  EXPECT_EQ(textAt(rig.console, 18, 22, 8), " 123456 ");
}

// One sorting case; what is printed when an expectation fails, so the cases of the loop can be
// told apart.
struct SortCase {
  const char* what;
  Table table;
  Entry newcomer;
  std::vector<Entry> sorted;  // the five, then the one that falls out
};

TEST(Winners, SortMovesOnlyStrictlyGreaterScoresUp) {
  const Table equalScores = {{{"A", 500}, {"B", 500}, {"C", 300}, {"D", 300}, {"E", 100}}};
  const std::vector<SortCase> cases = {
      {"19000 at rank 2, PELO leaves",
       defaultEntries,
       {"", 19000},
       {{"VOREN", 20000}, {"", 19000}, {"TALI", 18000}, {"MURO", 15000}, {"ISKA", 13000}, {"PELO", 10000}}},
      {"equal to the second stands below it",
       defaultEntries,
       {"", 18000},
       {{"VOREN", 20000}, {"TALI", 18000}, {"", 18000}, {"MURO", 15000}, {"ISKA", 13000}, {"PELO", 10000}}},
      {"above the first",
       defaultEntries,
       {"", 30000},
       {{"", 30000}, {"VOREN", 20000}, {"TALI", 18000}, {"MURO", 15000}, {"ISKA", 13000}, {"PELO", 10000}}},
      {"equal entries keep their order",
       equalScores,
       {"N", 300},
       {{"A", 500}, {"B", 500}, {"C", 300}, {"D", 300}, {"N", 300}, {"E", 100}}},
      {"a table out of order is put in order",
       {{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}}},
       {"F", 6},
       {{"F", 6}, {"E", 5}, {"D", 4}, {"C", 3}, {"B", 2}, {"A", 1}}},
  };
  for (const auto& c : cases) {
    Rig rig;
    ScoreTable& scores = rig.game.state.scores;
    putEntries(scores, c.table);
    scores.newEntry = c.newcomer;
    // All six entries are compared first, so the one that drops out is checked too. A newcomer
    // with 18000 stops below TALI, because 18000 is not strictly greater than 18000.
    const auto all = sortedWithNewEntry(scores);
    EXPECT_EQ(std::vector<Entry>(all.begin(), all.end()), c.sorted) << c.what;
    sortScores(scores);
    // sortScores keeps only the first five of the same order.
    EXPECT_EQ(std::vector<Entry>(scores.entries.begin(), scores.entries.end()),
              std::vector<Entry>(c.sorted.begin(), c.sorted.begin() + tableSize))
        << c.what;
    EXPECT_EQ(scores.newEntry, c.newcomer) << c.what << ": the new entry itself stays as it was";
  }
}

TEST(Winners, StoreWritesTheFirstFiveAndReturns) {
  const Table table = {{{"KAREL", 900}, {"EVA", 800}, {"OTA", 700}, {"IVA", 600}, {"JAN", 400}}};
  Rig rig;
  ScoreTable& scores = rig.game.state.scores;
  putEntries(scores, table);
  // The new entry and the check record get names that are not in the table, so either one turning
  // up among the stored entries would break the comparison below.
  scores.newEntry = {"OUT", 1};
  scores.checkRecord = {"CHECK", 2};
  rig.game.state.tableState = TableState::defaultsNotYetReplaced;
  storeWinners(rig.game);
  EXPECT_EQ(rig.game.state.tableState, TableState::storesEntry);
  Rig next;
  // The second rig shares nothing with the first but these files, so what it loads can only come
  // from what was stored.
  next.platform.memoryFiles().files = rig.platform.memoryFiles().files;
  startScores(next);
  EXPECT_FALSE(next.console.trap().handling());
  EXPECT_EQ(entriesOf(next.game.state.scores), table) << "the table itself, not the defaults";
  EXPECT_EQ(next.game.state.scores.checkRecord.name, "");
}

}  // namespace
}  // namespace morvidan::testing
