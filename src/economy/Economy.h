#pragma once

#include "state/Game.h"

namespace morvidan {

// Money of this much or more wins the game.
inline constexpr float winningMoney = 10000;

void drawGoldPrice(Game& game);
void sellGold(Game& game);
// Prints the status lines; at 10000 or more flashes the account and wins.
void showStatus(Game& game);
void flashAccount(Game& game);
void chargeDig(Game& game);
[[noreturn]] void winGame(Game& game);
[[noreturn]] void goBankrupt(Game& game);
// The win announcement shown before the high-score step.
void announceWin(Game& game);

}  // namespace morvidan
