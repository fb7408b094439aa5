#include "window/TimedWait.h"

#include <cerrno>
#include <climits>
#include <ctime>

namespace morvidan {

namespace {

// SDL's millisecond clock and its rounding.
constexpr auto eventWaitMargin = std::chrono::milliseconds(2);
// The kernel lets a poll run late by 0.1% of its timeout, 1% for a niced process.
constexpr int pollLatenessDivisor = 100;

}  // namespace

int eventWaitMilliseconds(std::chrono::nanoseconds left) {
  auto margin = eventWaitMargin + left / pollLatenessDivisor;
  auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(left - margin).count();
  if (milliseconds <= 0) return 0;
  return milliseconds >= INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

void sleepUntilExactly(std::chrono::steady_clock::time_point end) {
  auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(end.time_since_epoch()).count();
  timespec moment{static_cast<time_t>(since / 1'000'000'000), static_cast<long>(since % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &moment, nullptr) == EINTR) {
  }
}

}  // namespace morvidan
