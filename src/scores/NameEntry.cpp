#include <optional>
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
int findRank(const ScoreTable& table) {
  for (int rank = 1; rank <= tableSize; ++rank) {
    if (table.newEntry.score > table.entries[rank - 1].score) return rank;
  }
  return tableSize + 1;
}

void highlightNewEntry(Game& game) {
  Console& console = game.console;
  const ScoreTable& table = game.state.scores;
  int row = entryRow(table);
  float score = newEntryAsShown(table).score;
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

// Every key but Esc and Enter is part of the name, a two-byte key counting as
// one; the tenth key and later ones are refused with a beep. The name typed
// so far stands in typedName at every moment.
void readName(Game& game, std::string& typedName) {
  Console& console = game.console;
  int row = entryRow(game.state.scores);
  int nameLength = 0;
  typedName.clear();
  for (;;) {
    const std::string key = console.waitKey();
    console.moveCursor(row, nameColumn + nameLength);
    console.putLine(key);
    char first = key.front();
    if (first == escape) {
      nameLength = 0;
      typedName.clear();
      console.moveCursor(row, nameColumn);
      console.putLine(emptyNameField);
    } else if (first == enter) {
      console.setTextColour(lightGrey);
      return;
    } else if (++nameLength <= longestName) {
      typedName += key;
    } else {
      console.beep();
      --nameLength;
      console.moveCursor(row, nameColumn + nameLength);
      console.putLine(" ");
    }
  }
}

void showFinishedEntry(Game& game, const std::string& typedName) {
  Console& console = game.console;
  ScoreTable& table = game.state.scores;
  ScoreEntry& entry = table.entries[table.newRank - 1];
  entry.name = upperCase(typedName);
  console.moveCursor(entryRow(table), rankColumn);
  console.putNumber(static_cast<float>(table.newRank));
  console.putText(". ");
  console.putText(entry.name);
  console.tabTo(scoreColumn(entry.score));
  console.putText("");
  console.putNumberLine(entry.score);
}

}  // namespace

// The new entry carries the check record's name until the player types his:
// empty in every table the game writes.
void highScoreStep(Game& game) {
  Console& console = game.console;
  ScoreTable& table = game.state.scores;
  console.setTextScreen();
  console.clearScreen();
  table.newRank = tableSize + 1;
  table.newEntry = {table.checkRecord.name, game.state.money};
  if (!entersTable(table)) {
    showWinners(game);
    return;
  }
  table.newRank = findRank(table);
  sortScores(table);
  showWinners(game);
  highlightNewEntry(game);
  std::string typedName;
  std::optional<ProgramExit> ended;
  try {
    readName(game, typedName);
  } catch (const ProgramExit& exit) {
    // A hang-up, Ctrl+C or SIGTERM: the name typed so far is saved as Enter
    // would save it, and the program ends as the signal asked.
    ended = exit;
    console.setTextColour(lightGrey);
  }
  showFinishedEntry(game, typedName);
  // A failed save goes to the error trap, which saves once more; a save that
  // cannot be completed (or a signal while it waits) leaves the entry in the journal.
  try {
    console.trap().guard([&game] { storeWinners(game); });
  } catch (...) {
    keepUnsavedEntry(game);
    throw;
  }
  if (ended) throw *ended;
}

}  // namespace morvidan
