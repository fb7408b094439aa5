#pragma once

#include "state/Game.h"

namespace morvidan {

// Money of this much or more wins the game.
inline constexpr float winningMoney = 10000;

// Each of these that shows the status lines reports a win.
[[nodiscard]] EndReport drawGoldPrice(Game& game);
[[nodiscard]] EndReport sellGold(Game& game);
// Prints the status lines; at 10000 or more flashes the account and reports the win.
[[nodiscard]] EndReport showStatus(Game& game);
void flashAccount(Game& game);
// The cost of a dig into earth: reports a win, or the bankruptcy once the
// money is gone.
[[nodiscard]] EndReport chargeDig(Game& game);

}  // namespace morvidan
