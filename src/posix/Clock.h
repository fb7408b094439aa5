#pragma once

#include <chrono>
#include <ctime>

namespace morvidan {

// The time of day as the game reads it: ((h x 60 + m) x 60 + s) x 100 +
// hundredths, over 100, in single precision. Local time, so it starts again
// from 0 at midnight.
double secondsSinceMidnight();
double secondsSinceMidnight(const std::tm& local, long nanoseconds);

// A moment on the monotonic clock, so waits survive changes of the time of day.
class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  static Deadline after(double seconds);
  bool passed() const { return Clock::now() >= end_; }
  Clock::time_point end() const { return end_; }
  // Whole milliseconds left, rounded up so that a wait never ends early;
  // 0 once passed. Fits poll()'s timeout.
  int millisecondsLeft() const;

 private:
  explicit Deadline(Clock::time_point end) : end_(end) {}
  Clock::time_point end_;
};

// Sleeps until the deadline on the monotonic clock itself, which wakes within
// the timer's slack (some 50 microseconds) and never early.
void sleepUntil(const Deadline& deadline);

}  // namespace morvidan
