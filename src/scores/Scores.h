#pragma once

#include <array>
#include <optional>
#include <string>

#include "state/Game.h"

namespace morvidan {

inline constexpr const char* scoreFileName = "MORVIDAN.SCR";

// Score file.
void loadScores(Game& game);
void saveScores(Game& game);
// A winner whose save failed goes into the journal beside the table, which
// the next start puts into the table.
void keepUnsavedEntry(Game& game);
void putKeptEntries(Game& game);
// The bytes a load reads as the table, when it keeps them (they read as a
// table whose check value holds): the table alone, without what follows it.
std::optional<std::string> tableAsRead(const std::string& bytes);
// Name entry and the winners' table.
void highScoreStep(Game& game);
void showWinners(Game& game);
void storeWinners(Game& game);
// The rules of the high-score step for any table with a new entry: whether
// it enters, and the sort that moves it to its place, the five entries and
// the new one ordered together (the last of the six falls out).
bool entersTable(const ScoreTable& table);
std::array<ScoreEntry, tableSize + 1> sortedWithNewEntry(const ScoreTable& table);
void sortScores(ScoreTable& table);
// The new entry where the table shows it: at its rank once sorted in, else apart.
const ScoreEntry& newEntryAsShown(const ScoreTable& table);
// Where a score's text starts in the table, so that its last digit stands in
// column 28 whatever its length.
int scoreColumn(float score);

}  // namespace morvidan
