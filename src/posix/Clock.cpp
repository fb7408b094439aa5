#include "posix/Clock.h"

#include <algorithm>
#include <cerrno>
#include <climits>

namespace morvidan {

double secondsSinceMidnight(const std::tm& local, long nanoseconds) {
  long hundredths = ((local.tm_hour * 60L + local.tm_min) * 60L + local.tm_sec) * 100L +
                    nanoseconds / 10'000'000L;
  // The count of hundredths is exact in single precision; the reading is its
  // single-precision quotient, as a random reseed takes it.
  return static_cast<float>(hundredths) / 100.0f;
}

double secondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return secondsSinceMidnight(local, now.tv_nsec);
}

Deadline Deadline::after(double seconds) {
  // Far enough to be "never" without overflowing the clock's count.
  constexpr double longest = 1e9;
  if (!(seconds > 0)) seconds = 0;
  auto span = std::chrono::duration<double>(std::min(seconds, longest));
  return Deadline(Clock::now() + std::chrono::duration_cast<Clock::duration>(span));
}

int Deadline::millisecondsLeft() const {
  auto left = end_ - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<long long>(milliseconds, INT_MAX));
}

// std::chrono::steady_clock is CLOCK_MONOTONIC on Linux.
void sleepUntil(const Deadline& deadline) {
  const auto sinceEpoch = deadline.end().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
  const timespec end{static_cast<time_t>(seconds.count()),
                     static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count())};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) {
  }
}

}  // namespace morvidan
