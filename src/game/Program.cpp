#include "game/Flow.h"
#include "scores/Scores.h"

namespace morvidan {

namespace {

// One game from the calibration to the answer at the prompt. The game's
// state lives only as long as this call, so a restart starts from nothing.
Answer playOneGame(Console& console, const std::function<void(const Game&)>& onStart) {
  Game game{console, {}};
  if (onStart) onStart(game);
  startUp(game);
  return finishGame(game, mainLoop(game));
}

// The fatal message waits for a key. A back end that ends the program
// meanwhile (the window closed) still ends a failed run as a failure; a
// signal keeps its own status.
int endAfterFailure(Console& console, const RuntimeError& error) {
  try {
    console.fatalError(error);
  } catch (const ProgramExit& exit) {
    if (exit.status != 0) throw;
  }
  return 1;
}

}  // namespace

int runProgram(Console& console, const std::function<void(const Game&)>& onStart) {
  try {
    while (playOneGame(console, onStart) == Answer::playAgain) console.restartProgram();
    console.clearScreen();
    console.endProgram();
    return 0;
  } catch (const RuntimeError& error) {
    return endAfterFailure(console, error);
  }
}

std::string tableFileName() { return scoreFileName; }

std::optional<std::string> acceptedTable(const std::string& bytes) { return tableAsRead(bytes); }

}  // namespace morvidan
