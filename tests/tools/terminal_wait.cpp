// How late the terminal's timed wait ends, for ./bench: the same wait the
// game's pauses use (TerminalInput::sleepUntil, on a pipe that stays quiet),
// each length in seconds given once, the lateness printed in milliseconds.
//
//   terminal_wait 0.05 0.5 4

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "terminal/TerminalInput.h"

int main(int argc, char** argv) {
  int quiet[2];
  int wakeUp[2];
  if (pipe(quiet) != 0 || pipe(wakeUp) != 0) return 1;
  morvidan::TerminalInput input(quiet[0], {});
  using Clock = morvidan::TerminalInput::Clock;
  for (int index = 1; index < argc; ++index) {
    double seconds = std::atof(argv[index]);
    Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < deadline) input.sleepUntil(deadline, wakeUp[0]);
    double late = std::chrono::duration<double, std::milli>(Clock::now() - deadline).count();
    std::printf("%g s: %+.3f ms\n", seconds, late);
  }
  return 0;
}
