#pragma once

#include "state/Game.h"

namespace morvidan {

// The miner, on the field, in the cage and in the bank.
inline constexpr const char* minerGlyph = "\x04";
// Deposits placed at once, as long as the earth has room for them.
inline constexpr int depositBatch = 35;

// Keyboard commands: waits for an arrow key or Esc; Esc ends the game.
void readDirection(Game& game);
// Moving and digging.
void moveMiner(Game& game);
void checkTarget(Game& game);
void showMiner(Game& game);
void placeDeposits(Game& game);
// The size of the next batch of deposits.
void resetDigCounter(Game& game);
// The lift.
void rideLift(Game& game);
void stepLift(Game& game);

}  // namespace morvidan
