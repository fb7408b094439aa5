#include "state/Timing.h"

#include <cmath>

namespace morvidan {

std::int64_t loopSteps(double first, double limit) {
  if (limit < first) return 0;
  return static_cast<std::int64_t>(std::floor(limit - first)) + 1;
}

void pause(Game& game, int units) { countedWait(game, 1, units * static_cast<double>(game.state.delayFactor)); }

// The loop is made a timed wait of its length: one step lasts 1 / loopRate,
// that is secondsPerUnit / delayFactor.
void countedWait(Game& game, double first, double limit) {
  const std::int64_t steps = loopSteps(first, limit);
  const double delayFactor = game.state.delayFactor;
  // Before a calibration there is no step length to wait by.
  if (steps == 0 || delayFactor <= 0) return;
  game.console.wait(static_cast<double>(steps) * (secondsPerUnit / delayFactor));
}

}  // namespace morvidan
