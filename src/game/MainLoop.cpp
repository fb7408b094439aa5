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

}  // namespace morvidan
