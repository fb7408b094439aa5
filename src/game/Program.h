#pragma once

#include <functional>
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

// Whether the game takes these bytes as its winners' table as they are: a
// table it would replace by the default one when loading it is refused.
bool tableAccepted(const std::string& bytes);

}  // namespace morvidan
