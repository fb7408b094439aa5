#include <string>

#include "console/Text.h"
#include "scores/Scores.h"

namespace morvidan {

namespace {

constexpr int longestName = 9;
constexpr int nameColumn = 11;
constexpr int rankColumn = 6;
constexpr int invitationRow = 23;
constexpr int brightWhite = 15;
constexpr int lightGrey = 7;
constexpr int blinkingBrightWhite = 31;
constexpr char escape = 27;
constexpr char enter = 13;
const std::string emptyNameField(longestName + 1, ' ');

int entryRow(const ScoreTable& table) { return 2 * table.newRank + 8; }

// Below every entry with an equal score.
void findRank(ScoreTable& table) {
  for (int k = 1; k <= tableSize; ++k) {
    if (table.scoreValues[checkSlot] > table.scoreValues[k]) {
      table.newRank = k;
      table.newIndex = k;
      return;
    }
  }
}

void highlightNewEntry(Game& game) {
  Console& console = game.console;
  const ScoreTable& table = game.state.scores;
  int row = entryRow(table);
  float score = table.scoreValues[table.newIndex];
  console.moveCursor(row, rankColumn);
  console.setTextColour(brightWhite);
  console.putNumber(static_cast<float>(table.newRank));
  console.putLine(".");
  console.moveCursor(row, scoreColumn(score));
  console.putNumberLine(score);
  console.setTextColour(lightGrey);
  console.moveCursor(row, nameColumn);
  console.putLine(emptyNameField);
  console.moveCursor(invitationRow, 1);
  console.setTextColour(blinkingBrightWhite);
  console.putLine("Gratuluji ! - Napis sve jmeno.");
  console.setTextColour(brightWhite);
}

void showFinishedEntry(Game& game) {
  Console& console = game.console;
  ScoreTable& table = game.state.scores;
  table.typedName = upperCase(table.typedName);
  table.scoreNames[table.newIndex] = table.typedName;
  float score = table.scoreValues[table.newIndex];
  console.moveCursor(entryRow(table), rankColumn);
  console.putNumber(static_cast<float>(table.newRank));
  console.putText(". ");
  console.putText(table.scoreNames[table.newIndex]);
  console.tabTo(scoreColumn(score));
  console.putText("");
  console.putNumberLine(score);
}

}  // namespace

void highScoreStep(Game& game) {
  Console& console = game.console;
  ScoreTable& table = game.state.scores;
  console.setTextScreen();
  console.clearScreen();
  table.newRank = tableSize + 1;
  table.newIndex = tableSize + 1;
  table.nameLength = 0;
  table.typedName.clear();
  table.nameKey.clear();
  table.scoreValues[checkSlot] = game.state.money;
  if (!entersTable(table)) {
    showWinners(game);
    return;
  }
  findRank(table);
  sortScores(game);
  showWinners(game);
  highlightNewEntry(game);
  readName(game);
  showFinishedEntry(game);
  // A failed save goes to the error trap, which saves once more.
  console.trap().guard([&game] { storeWinners(game); });
}

// Every key but Esc and Enter is part of the name, a two-byte key counting as
// one; the tenth key and later ones are refused with a beep.
void readName(Game& game) {
  Console& console = game.console;
  ScoreTable& table = game.state.scores;
  int row = entryRow(table);
  for (;;) {
    table.nameKey = console.waitKey();
    console.moveCursor(row, nameColumn + table.nameLength);
    console.putLine(table.nameKey);
    char first = table.nameKey.front();
    if (first == escape) {
      table.nameLength = 0;
      table.typedName.clear();
      console.moveCursor(row, nameColumn);
      console.putLine(emptyNameField);
    } else if (first == enter) {
      console.setTextColour(lightGrey);
      return;
    } else if (++table.nameLength <= longestName) {
      table.typedName += table.nameKey;
    } else {
      console.beep();
      --table.nameLength;
      console.moveCursor(row, nameColumn + table.nameLength);
      console.putLine(" ");
    }
  }
}

}  // namespace morvidan
