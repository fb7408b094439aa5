#pragma once

#include "state/Game.h"

namespace morvidan {

inline constexpr const char* scoreFileName = "MORVIDAN.SCR";

// Score file.
void loadScores(Game& game);
void verifyScores(Game& game);
void saveScores(Game& game);
// Name entry and the winners' table.
void highScoreStep(Game& game);
void readName(Game& game);
void showWinners(Game& game);
void sortScores(Game& game);
void storeWinners(Game& game);
// Where a score's text starts in the table, so that its last digit stands in
// column 28 whatever its length.
int scoreColumn(float score);

}  // namespace morvidan
