// Placeholder until this subsystem is built.
#include "game/Flow.h"

#include <stdexcept>

namespace morvidan {

// Every function here has a throw of std::logic_error as its only statement, so a call leaves the
// game unchanged and control passes to the nearest matching handler.
void startUp(Game&) { throw std::logic_error("startUp is not built yet"); }
void drawBank(Game&) { throw std::logic_error("drawBank is not built yet"); }
void mainLoop(Game&) { throw std::logic_error("mainLoop is not built yet"); }
void resetDigCounter(Game&) { throw std::logic_error("resetDigCounter is not built yet"); }
void calibrateSpeed(Game&) { throw std::logic_error("calibrateSpeed is not built yet"); }
void pause(Game&, int) { throw std::logic_error("pause is not built yet"); }
void countedWait(Game&, double, double) { throw std::logic_error("countedWait is not built yet"); }
void gameOver(Game&) { throw std::logic_error("gameOver is not built yet"); }
void gameOverPause(Game&) { throw std::logic_error("gameOverPause is not built yet"); }
Answer finishGame(Game&, Ending) { throw std::logic_error("finishGame is not built yet"); }
Answer askPlayAgain(Game&) { throw std::logic_error("askPlayAgain is not built yet"); }
int runProgram(Console&) { throw std::logic_error("runProgram is not built yet"); }

}  // namespace morvidan
