#pragma once

#include <optional>

#include "console/Console.h"
#include "state/GameState.h"

namespace morvidan {

// One game: the console it plays on and its state. Every subsystem's
// operations take it and work on its state.
struct Game {
  Console& console;
  GameState state;
};

// How a game ends.
enum class Ending { escape, bankrupt, win };
// What a step of play reports: nothing while the game goes on, else how it
// ended. Every caller hands the report up at once, to the flow, so that
// nothing of the interrupted turn runs on.
using EndReport = std::optional<Ending>;

}  // namespace morvidan
