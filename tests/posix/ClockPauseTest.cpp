#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "console/Console.h"
#include "headless/Headless.h"
#include "posix/Clock.h"
#include "state/Game.h"
#include "state/Timing.h"

namespace morvidan {
namespace {

// The real clock and real waits on the monotonic clock; no screen and no keys.
class RealTimePlatform : public Platform {
 public:
  void present(const Screen&) override {}
  std::string takeKey() override { return ""; }
  void waitForKey(const Screen&) override { throw ScriptEnded{}; }
  void wait(const Screen&, double seconds) override { sleepUntil(Deadline::after(seconds)); }
  void pump(const Screen&) override {}
  double clockSeconds() override { return secondsSinceMidnight(); }
  void beep() override {}
  FileSystem& files() override { return files_; }

 private:
  MemoryFileSystem files_;
};

// pause(units) on the real clock never ends before units x 5 ms, for a
// factor as the calibration of a fast machine and of a slow one leaves it.
// How late it ends depends on the machine's load: ./bench measures it.
TEST(RealTimePause, NeverEndsBeforeItsLength) {
  RealTimePlatform platform;
  Console console(platform);
  Game game{console, {}};
  for (float delayFactor : {1'234'567.0f, 2'345.678f}) {
    game.state.delayFactor = delayFactor;
    for (int units : {1, 10, 100}) {
      // The counted loop's whole steps: at most one step short of units x 5 ms.
      const double length = std::floor(units * static_cast<double>(delayFactor)) * 0.005 / delayFactor;
      auto start = std::chrono::steady_clock::now();
      pause(game, units);
      std::chrono::duration<double> lasted = std::chrono::steady_clock::now() - start;
      EXPECT_GE(lasted.count(), length) << units << " units at " << delayFactor;
    }
  }
}

// What a pause asks of the platform: one wait of its whole length, whatever the factor.
TEST(Pause, AsksForOneWaitOfItsWholeLength) {
  class Recording : public HeadlessPlatform {
   public:
    void wait(const Screen& screen, double seconds) override {
      waits.push_back(seconds);
      HeadlessPlatform::wait(screen, seconds);
    }
    std::vector<double> waits;
  };
  for (float delayFactor : {1'234'567.0f, 2'345.678f, 0.5f}) {
    for (int units : {10, 100, 800}) {
      Recording platform;
      Console console(platform);
      Game game{console, {}};
      game.state.delayFactor = delayFactor;
      pause(game, units);
      const double steps = std::floor(units * static_cast<double>(delayFactor));
      ASSERT_EQ(platform.waits.size(), 1u) << units << " units at " << delayFactor;
      EXPECT_DOUBLE_EQ(platform.waits[0], steps * 0.005 / delayFactor) << units << " units at " << delayFactor;
      EXPECT_NEAR(platform.waits[0], units * 0.005, 0.005 / delayFactor) << "at most one step short";
    }
  }
}

}  // namespace
}  // namespace morvidan
