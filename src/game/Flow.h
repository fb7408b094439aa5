#pragma once

#include <functional>

#include "game/Program.h"
#include "state/Game.h"

namespace morvidan {

// Start-up: calibration, start values, error trap, score file, the field, the
// bank, the gold price, the lift, rock runs, the first deposits.
void startUp(Game& game);
// The start values: the counters before the score file is read, the miner,
// the money and the cage before the field is drawn.
void setCounters(GameState& state);
void setStartValues(GameState& state);
void drawBank(Game& game);
// The turns, until one ends the game; how it ended.
Ending mainLoop(Game& game);

// Measures the machine's loop speed into delayFactor.
void calibrateSpeed(Game& game);

// The end of a game and the play-again prompt.
enum class Answer { playAgain, quit };
// Everything that follows the end of a game: what the ending shows, the
// high-score step, then `ended` when given, and the prompt.
Answer finishGame(Game& game, Ending how, const std::function<void()>& ended = {});
Answer askPlayAgain(Game& game);
// Each way a game ends, and what it shows before the high-score step: the
// bankruptcy's message and the win's announcement, each held for a while;
// Esc shows nothing.
void showEnding(Game& game, Ending how);
void announceBankruptcy(Game& game);
void announceWin(Game& game);

}  // namespace morvidan
