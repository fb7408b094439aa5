// How late pause(10), pause(100) and pause(800) end in the real terminal back
// end, against how late clock_nanosleep itself wakes for the same lengths on
// this machine (the floor). Run on a terminal (pty_bench run gives it one);
// the figures go to the file named, as "name value" lines in milliseconds.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "console/Console.h"
#include "game/Program.h"
#include "posix/PosixFileSystem.h"
#include "state/Game.h"
#include "state/Timing.h"
#include "terminal/TerminalPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Length {
  int units;
  int repeats;
};
constexpr Length lengths[] = {{10, 20}, {100, 6}, {800, 2}};

// Milliseconds each run ended after its length: median and largest.
std::pair<double, double> lateness(double seconds, int repeats, const std::function<void()>& run) {
  std::vector<double> late;
  for (int repeat = 0; repeat < repeats; ++repeat) {
    const auto start = Clock::now();
    run();
    late.push_back((std::chrono::duration<double>(Clock::now() - start).count() - seconds) * 1e3);
  }
  std::sort(late.begin(), late.end());
  return {late[late.size() / 2], late.back()};
}

void sleepFor(double seconds) {
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  const long nanoseconds = end.tv_nsec + static_cast<long>(seconds * 1e9);
  end.tv_sec += nanoseconds / 1'000'000'000L;
  end.tv_nsec = nanoseconds % 1'000'000'000L;
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  {
    morvidan::PosixFileSystem files(morvidan::tableFileName());
    morvidan::TerminalPlatform platform(files);
    morvidan::Console console(platform);
    morvidan::Game game{console, {}};
    game.state.delayFactor = 5'000'000;  // as a machine of a billion loop steps a second
    for (const Length& length : lengths) {
      const double seconds = length.units * 0.005;
      auto [median, largest] = lateness(seconds, length.repeats, [&] { morvidan::pause(game, length.units); });
      std::fprintf(out, "pause_%d_median_ms %.3f\npause_%d_max_ms %.3f\n", length.units, median, length.units,
                   largest);
    }
  }
  for (const Length& length : lengths) {
    const double seconds = length.units * 0.005;
    auto [median, largest] = lateness(seconds, length.repeats, [&] { sleepFor(seconds); });
    std::fprintf(out, "floor_%d_median_ms %.3f\nfloor_%d_max_ms %.3f\n", length.units, median, length.units, largest);
  }
  std::fclose(out);
  return 0;
}
