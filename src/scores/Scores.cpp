// Placeholder until this subsystem is built.
#include "scores/Scores.h"

#include <stdexcept>

namespace morvidan {

// Throws before touching the game, as do the functions after it, so the state stays as the caller
// left it. The std::logic_error goes to the nearest handler that takes it; with none, the program
// ends through std::terminate.
void loadScores(Game&) { throw std::logic_error("loadScores is not built yet"); }
void verifyScores(Game&) { throw std::logic_error("verifyScores is not built yet"); }
void saveScores(Game&) { throw std::logic_error("saveScores is not built yet"); }
void highScoreStep(Game&) { throw std::logic_error("highScoreStep is not built yet"); }
void readName(Game&) { throw std::logic_error("readName is not built yet"); }
void showWinners(Game&) { throw std::logic_error("showWinners is not built yet"); }
void sortScores(Game&) { throw std::logic_error("sortScores is not built yet"); }
void storeWinners(Game&) { throw std::logic_error("storeWinners is not built yet"); }

}  // namespace morvidan
