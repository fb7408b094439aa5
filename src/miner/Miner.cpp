// Placeholder until this subsystem is built.
#include "miner/Miner.h"

#include <stdexcept>

namespace morvidan {

// The functions here throw std::logic_error before they touch the game, so a call leaves its state
// as it was, and the message names the function that was reached.
void readDirection(Game&) { throw std::logic_error("readDirection is not built yet"); }
void moveMiner(Game&) { throw std::logic_error("moveMiner is not built yet"); }
void checkTarget(Game&) { throw std::logic_error("checkTarget is not built yet"); }
void showMiner(Game&) { throw std::logic_error("showMiner is not built yet"); }
void placeDeposits(Game&) { throw std::logic_error("placeDeposits is not built yet"); }
void rideLift(Game&) { throw std::logic_error("rideLift is not built yet"); }
void stepLift(Game&) { throw std::logic_error("stepLift is not built yet"); }

}  // namespace morvidan
