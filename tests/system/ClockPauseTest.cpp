#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "console/Console.h"
#include "headless/Headless.h"
#include "state/Game.h"
#include "state/Timing.h"
#include "system/Clock.h"

namespace morvidan {
namespace {

// The real clock and real waits, sleeping in poll() as the terminal does;
// no screen and no keys.
class RealTimePlatform : public Platform {
 public:
  void present(const Screen&) override {}
  std::string takeKey() override { return ""; }
  void waitForKey(const Screen&) override { throw ScriptEnded{}; }
  void wait(const Screen&, double seconds) override {
    Deadline deadline = Deadline::after(seconds);
    while (!deadline.passed()) poll(nullptr, 0, deadline.millisecondsLeft());
  }
  void pump(const Screen&) override {}
  double clockSeconds() override { return secondsSinceMidnight(); }
  void beep() override {}
  FileSystem& files() override { return files_; }

 private:
  MemoryFileSystem files_;
};

// How long pause(units) lasts on the real clock, against units x 5 ms, for a
// factor as the calibration of a fast machine and of a slow one leaves it.
TEST(RealTimePause, LastsFiveMillisecondsPerUnit) {
  RealTimePlatform platform;
  Console console(platform);
  Game game{console, {}};
  for (float delayFactor : {1'234'567.0f, 2'345.678f}) {
    game.state.delayFactor = delayFactor;
    for (int units : {10, 100, 800}) {
      const double expected = units * 0.005;
      auto start = std::chrono::steady_clock::now();
      pause(game, units);
      std::chrono::duration<double> lasted = std::chrono::steady_clock::now() - start;
      const double error = lasted.count() - expected;
      std::printf("pause(%d) with delayFactor %.3f: %.6f s, error %+.3f ms\n", units,
                  static_cast<double>(delayFactor), lasted.count(), error * 1000);
      EXPECT_GT(error, -0.001) << units;
      EXPECT_LT(error, 0.015) << units;
    }
  }
}

}  // namespace
}  // namespace morvidan
