#include <string>

#include "game/Flow.h"
#include "scores/Scores.h"

namespace morvidan {

Answer finishGame(Game& game, Ending how, const std::function<void()>& ended) {
  showEnding(game, how);
  highScoreStep(game);
  if (ended) ended();
  return askPlayAgain(game);
}

// Only the four answer keys count; anything else, extended keys included, is ignored.
Answer askPlayAgain(Game& game) {
  Console& console = game.console;
  console.moveCursor(23, 1);
  console.putText("KONEC HRY     Dalsi hra   (A/N): ");
  for (;;) {
    const std::string answer = console.waitKey();
    if (answer == "a" || answer == "A") return Answer::playAgain;
    if (answer == "n" || answer == "N") return Answer::quit;
  }
}

}  // namespace morvidan
