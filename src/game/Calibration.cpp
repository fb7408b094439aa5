#include <cmath>
#include <cstdint>

#include "game/Flow.h"

namespace morvidan {

namespace {

constexpr double secondsPerDay = 86400.0;
// The clock's resolution: a stretch too short to show on the clock counts as one hundredth.
constexpr double clockResolution = 0.01;
constexpr double secondsPerUnit = 0.005;
constexpr double countingSeconds = 5.0;

// One step of the empty loop. The barrier keeps the compiler from folding
// the loop away, so the steps measured are the steps a pause is made of.
inline void loopStep() { __asm__ __volatile__("" ::: "memory"); }

void emptyLoop(std::int64_t steps) {
  for (std::int64_t step = 0; step < steps; ++step) loopStep();
}

// Steps of the counted loop from first to limit: it ends as soon as the
// counter, raised by one per step, exceeds the limit.
std::int64_t loopSteps(double first, double limit) {
  if (limit < first) return 0;
  return static_cast<std::int64_t>(std::floor(limit - first)) + 1;
}

// The clock starts again from 0 at midnight.
double secondsBetween(double start, double now) {
  const double elapsed = now - start;
  return elapsed < 0 ? elapsed + secondsPerDay : elapsed;
}

double measuredSeconds(double start, double now) {
  const double elapsed = secondsBetween(start, now);
  return elapsed > 0 ? elapsed : clockResolution;
}

// Counts passes that read the clock for five seconds. A window is kept
// alive whenever the reading moves on.
std::int64_t countPasses(Console& console) {
  std::int64_t passCount = 0;
  const double clockStart = console.clockSeconds();
  double clockNow = clockStart;
  do {
    ++passCount;
    loopStep();
    const double reading = console.clockSeconds();
    if (reading != clockNow) console.pump();
    clockNow = reading;
  } while (secondsBetween(clockStart, clockNow) < countingSeconds);
  return passCount;
}

// Steps per second of the empty loop from 0 to limit.
double timeLoop(Console& console, double limit) {
  const double clockStart = console.clockSeconds();
  emptyLoop(loopSteps(0, limit));
  const double clockNow = console.clockSeconds();
  return limit / measuredSeconds(clockStart, clockNow);
}

}  // namespace

void calibrateSpeed(Game& game) {
  Console& console = game.console;
  console.clearScreen();
  console.moveCursor(12, 30);
  console.putLine("CEKEJ - INICIALIZACE");
  const auto passCount = static_cast<double>(countPasses(console));
  double loopRate = timeLoop(console, passCount);
  loopRate = std::floor(timeLoop(console, loopRate));
  game.state.delayFactor = 0.005f * static_cast<float>(loopRate);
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
