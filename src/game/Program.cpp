#include <cmath>

#include "game/Flow.h"
#include "scores/Scores.h"

namespace morvidan {

namespace {

using StartObserver = std::function<void(const Game&)>;
using EndObserver = std::function<void(const GameEnd&)>;

std::string endingWord(Ending how) {
  switch (how) {
    case Ending::win: return "win";
    case Ending::bankrupt: return "bankrupt";
    case Ending::escape: return "escape";
  }
  return "escape";
}

// After the high-score step: the name of the entry it made, if it made one.
std::string enteredName(const ScoreTable& table) {
  const bool entered = table.newRank >= 1 && table.newRank <= tableSize;
  return entered ? table.entries[table.newRank - 1].name : std::string();
}

GameEnd endOf(const Game& game, Ending how) {
  return {endingWord(how), std::llround(game.state.money), enteredName(game.state.scores)};
}

// One game from the calibration to the answer at the prompt. The game's
// state lives only as long as this call, so a restart starts from nothing.
Answer playOneGame(Console& console, const StartObserver& onStart, const EndObserver& onEnd) {
  Game game{console, {}};
  if (onStart) onStart(game);
  startUp(game);
  const Ending how = mainLoop(game);
  return finishGame(game, how, [&] {
    if (onEnd) onEnd(endOf(game, how));
  });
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

int runProgram(Console& console, const StartObserver& onStart, const EndObserver& onEnd) {
  try {
    while (playOneGame(console, onStart, onEnd) == Answer::playAgain) console.restartProgram();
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
