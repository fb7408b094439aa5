#pragma once

#include "game/Program.h"
#include "state/Game.h"

namespace morvidan {

// Start-up: calibration, start values, error trap, score file, the field, the
// bank, the gold price, the lift, rock runs, the first deposits, then the
// main loop. Never returns: the game ends by throwing GameEnded.
[[noreturn]] void startUp(Game& game);
// The start values: the counters before the score file is read, the miner,
// the money and the cage before the field is drawn.
void setCounters(GameState& state);
void setStartValues(GameState& state);
void drawBank(Game& game);
[[noreturn]] void mainLoop(Game& game);

// Measures the machine's loop speed into delayFactor.
void calibrateSpeed(Game& game);

// The end of a game and the play-again prompt.
enum class Answer { playAgain, quit };
// Everything that follows the end of a game: the win announcement, the
// high-score step and the prompt.
Answer finishGame(Game& game, Ending how);
Answer askPlayAgain(Game& game);

}  // namespace morvidan
