#include "window/TimedWait.h"

#include <climits>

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

}  // namespace morvidan
