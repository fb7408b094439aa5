#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/Console.h"

namespace morvidan {

struct Game;

// What the rooms above the game see of it.

// The whole program from launch: start-ups, games, restarts; the exit status.
// onStart, when given, sees each fresh game before its start-up runs.
int runProgram(Console& console, const std::function<void(const Game&)>& onStart = {});

// The name the game opens its winners' table by.
std::string tableFileName();

// The bytes of these that the game takes as its winners' table as they are,
// without what follows the table; nullopt for a table it would replace by the
// default one when loading it.
std::optional<std::string> acceptedTable(const std::string& bytes);

}  // namespace morvidan
