#pragma once

#include "state/Game.h"

namespace morvidan {

// The way one step of the cage goes.
enum class LiftMotion { none = 0, up = 1, down = 2 };

// The miner, on the field, in the cage and in the bank.
inline constexpr const char* minerGlyph = "\x04";
// Deposits placed at once, as long as the earth has room for them.
inline constexpr int depositBatch = 35;

// Keyboard commands: waits for an arrow key, the step's direction, or Esc,
// which ends the game.
[[nodiscard]] EndReport readDirection(Game& game);
// Moving and digging: one step in the direction read, which may end the game.
[[nodiscard]] EndReport moveMiner(Game& game);
// Draws the miner on the target; whether what is there refuses the step.
bool checkTarget(Game& game);
void showMiner(Game& game);
void placeDeposits(Game& game);
// The size of the next batch of deposits.
void resetDigCounter(Game& game);
// The lift: the ride until the miner steps out or ends the game, and one
// step of the cage.
[[nodiscard]] EndReport rideLift(Game& game);
void stepLift(Game& game, LiftMotion motion);

}  // namespace morvidan
