#pragma once

#include "console/Console.h"
#include "state/GameState.h"

namespace morvidan {

// One game: the console it plays on and its state. Every subsystem's
// operations take it and work on its state.
struct Game {
  Console& console;
  GameState state;
};

// How a game ended. Thrown from inside a turn so that nothing of the
// interrupted turn ever runs again; caught at the top of the program.
enum class Ending { escape, bankrupt, win };
struct GameEnded {
  Ending how;
};

[[noreturn]] void gameOver(Game& game);       // Esc
[[noreturn]] void gameOverPause(Game& game);  // after the bankruptcy message

}  // namespace morvidan
