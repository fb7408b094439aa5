#pragma once

#include <cstdint>

#include "state/Game.h"

namespace morvidan {

// The length of one pause unit, whatever the machine's speed: the
// calibration makes delayFactor loop steps last this long.
inline constexpr double secondsPerUnit = 0.005;

// Steps of the counted loop from first to limit: it ends as soon as the
// counter, raised by one per step, exceeds the limit.
std::int64_t loopSteps(double first, double limit);
// A wait of units pause units, as the counted loop from 1 to units x delayFactor.
void pause(Game& game, int units);
// The counted loop from first to limit, as a wait of as many loop steps.
void countedWait(Game& game, double first, double limit);

}  // namespace morvidan
