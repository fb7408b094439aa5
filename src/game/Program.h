#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/Console.h"

namespace morvidan {

struct Game;

// What the rooms above the game see of it.

// How a game ended, once its name entry is over: "win", "bankrupt" or
// "escape", the final money as a whole number, and the name typed (empty
// when the game did not enter the winners' table).
struct GameEnd {
  std::string how;
  long long money = 0;
  std::string name;
};

// The whole program from launch: start-ups, games, restarts; the exit status.
// onStart, when given, sees each fresh game before its start-up runs; onEnd
// sees each game's end before the play-again prompt.
int runProgram(Console& console, const std::function<void(const Game&)>& onStart = {},
               const std::function<void(const GameEnd&)>& onEnd = {});

// The name the game opens its winners' table by.
std::string tableFileName();

// The bytes of these that the game takes as its winners' table as they are,
// without what follows the table; nullopt for a table it would replace by the
// default one when loading it.
std::optional<std::string> acceptedTable(const std::string& bytes);

}  // namespace morvidan
