/*
 * Repeats showing, reading and moving until one of the last two reports an end.
 */
#include "game/Flow.h"
#include "miner/Miner.h"

namespace morvidan {

Ending mainLoop(Game& game) {
  for (;;) {
    showMiner(game);
    if (EndReport end = readDirection(game)) return *end;
    if (EndReport end = moveMiner(game)) return *end;
  }
}

}  // namespace morvidan
