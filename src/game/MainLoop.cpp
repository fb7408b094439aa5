#include "game/Flow.h"
#include "miner/Miner.h"

namespace morvidan {

void mainLoop(Game& game) {
  for (;;) {
    showMiner(game);
    readDirection(game);
    moveMiner(game);
  }
}

// A batch never asks for more deposits than there are earth cells to take them.
void resetDigCounter(Game& game) {
  GameState& state = game.state;
  state.digCounter = 35;
  if (state.cellsLeft < 35) state.digCounter = state.cellsLeft;
}

}  // namespace morvidan
