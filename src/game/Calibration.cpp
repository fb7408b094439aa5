#include <cmath>
#include <cstdint>

#include "game/Flow.h"
#include "state/Timing.h"

namespace morvidan {

namespace {

constexpr double secondsPerDay = 86400.0;
// The clock moves on in hundredths.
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

// The calibration measures for a moment and waits out the rest of each
// stretch, so that it takes the time it always took without spinning the
// machine: a short real run of each loop gives its rate, and each stretch is a
// timed wait of the length the loop would have run. The screen stays presented,
// a window stays alive and keys stay buffered through every wait.
//
// A sample lasts from one change of the clock's reading to a later one and is
// timed by the changes it saw, each a hundredth: the readings themselves are
// single-precision values that would blur so short a stretch.
constexpr int sampleHundredths = 3;
constexpr double sampleSeconds = sampleHundredths * clockResolution;
// Empty loop steps between two clock readings while the loop is timed: many,
// so that the readings add next to nothing to the steps measured.
constexpr std::int64_t stepsPerReading = 10'000;

// Reads the clock; when the reading has moved on, keeps a window alive and says so.
bool readingMoved(Console& console, double& reading) {
  const double clockNow = console.clockSeconds();
  const bool moved = clockNow != reading;
  if (moved) console.pump();
  reading = clockNow;
  return moved;
}

// Reads the clock until its reading moves on, so that a sample starts on a change.
double nextReading(Console& console) {
  double reading = console.clockSeconds();
  while (!readingMoved(console, reading)) {
  }
  return reading;
}

// Passes per second of the counting loop, which reads the clock on every
// pass, from the reading given (just changed) to the sampleHundredths-th
// change after it; the reading is left there.
double countingRate(Console& console, double& reading) {
  std::int64_t passCount = 0;
  for (int changes = 0; changes < sampleHundredths;) {
    ++passCount;
    loopStep();
    if (readingMoved(console, reading)) ++changes;
  }
  return static_cast<double>(passCount) / sampleSeconds;
}

// Steps per second of the empty loop, run in long batches between clock
// readings, from the reading given (just changed) to the sampleHundredths-th
// change after it.
double emptyLoopRate(Console& console, double& reading) {
  std::int64_t steps = 0;
  for (int changes = 0; changes < sampleHundredths;) {
    emptyLoop(stepsPerReading);
    steps += stepsPerReading;
    if (readingMoved(console, reading)) ++changes;
  }
  return static_cast<double>(steps) / sampleSeconds;
}

// Waits until the clock shows the given seconds since start.
void waitUntil(Console& console, double clockStart, double seconds) {
  const double left = seconds - secondsBetween(clockStart, console.clockSeconds());
  if (left > 0) console.wait(left);
}

// The empty counted loop from 0 to limit, as a wait of its length at the rate measured.
void waitLoop(Console& console, double limit, double loopRate) {
  console.wait(static_cast<double>(loopSteps(0, limit)) / loopRate);
}

}  // namespace

// The three stretches keep their lengths: five seconds of counting, the first
// empty loop (as many steps as the counting made passes) and the second (as
// many steps as make a second). The rates come from the samples at the start.
void calibrateSpeed(Game& game) {
  Console& console = game.console;
  console.clearScreen();
  console.moveCursor(12, 30);
  console.putLine("CEKEJ - INICIALIZACE");
  const double clockStart = console.clockSeconds();
  double reading = nextReading(console);
  const double passCount = std::floor(countingRate(console, reading) * countingSeconds);
  const double loopRate = std::floor(emptyLoopRate(console, reading));
  waitUntil(console, clockStart, countingSeconds);
  waitLoop(console, passCount, loopRate);
  waitLoop(console, loopRate, loopRate);
  game.state.delayFactor = static_cast<float>(secondsPerUnit) * static_cast<float>(loopRate);
}

}  // namespace morvidan
