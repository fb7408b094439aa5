/*
 * Ends a game by throwing GameEnded, after a pause when bankrupt.
 */
#include "state/Game.h"

#include "state/Timing.h"

namespace morvidan {

void gameOver(Game&) { throw GameEnded{Ending::escape}; }

void gameOverPause(Game& game) {
  pause(game, 800);
  throw GameEnded{Ending::bankrupt};
}

}  // namespace morvidan
