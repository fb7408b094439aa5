#include <cmath>
#include <cstdint>

#include "game/Flow.h"
#include "state/Timing.h"

namespace morvidan {

namespace {

constexpr double secondsPerDay = 86400.0;
// The clock's resolution: a stretch too short to show on the clock counts as one hundredth.
constexpr double clockResolution = 0.01;
constexpr double countingSeconds = 5.0;

// One step of the empty loop. The barrier keeps the compiler from folding
// the loop away, so the steps measured are the steps a pause is made of.
inline void loopStep() { __asm__ __volatile__("" ::: "memory"); }

void emptyLoop(std::int64_t steps) {
  for (std::int64_t step = 0; step < steps; ++step) loopStep();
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
  game.state.delayFactor = static_cast<float>(secondsPerUnit) * static_cast<float>(loopRate);
}

}  // namespace morvidan
