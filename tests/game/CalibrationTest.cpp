#include <gtest/gtest.h>

#include <cmath>

#include "game/Flow.h"
#include "state/Timing.h"
#include "support/ProgramRig.h"
#include "support/Rig.h"

namespace morvidan::testing {
namespace {

// Measures the headless machine: every clock reading costs readCost virtual seconds.
struct Calibrated {
  explicit Calibrated(double startSeconds = 36000.0, double readCost = 0.001) : platform(startSeconds) {
    platform.readCost = readCost;
    calibrateSpeed(game);
    calibrationSeconds = platform.now() - startSeconds;
  }
  double pauseSeconds(int units) {
    const double before = platform.waitedSeconds();
    pause(game, units);
    return platform.waitedSeconds() - before;
  }
  HeadlessPlatform platform;
  Console console{platform};
  Game game{console, {}};
  double calibrationSeconds = 0;
};

TEST(CalibrateSpeed, ShowsItsMessageOnTheStartUpScreenWhileItCounts) {
  Calibrated calibrated;
  const Screen& screen = calibrated.console.screen();
  EXPECT_EQ(screen.mode(), ScreenMode::startUp);
  EXPECT_EQ(screen.rowText(12).substr(29, 20), "CEKEJ - INICIALIZACE");
  EXPECT_EQ(screen.rowText(12).substr(0, 29), std::string(29, ' '));
  // Five seconds of counting, the clock moving every hundredth: the window is pumped throughout.
  EXPECT_GE(calibrated.platform.pumps(), 450);
  EXPECT_GE(calibrated.calibrationSeconds, 5.0);
  EXPECT_LT(calibrated.calibrationSeconds, 5.2);
}

TEST(Pause, LastsFiveMillisecondsPerUnitAfterCalibration) {
  const struct {
    int units;
    double seconds;
  } cases[] = {{10, 0.05}, {100, 0.5}, {800, 4.0}};
  Calibrated calibrated;
  for (const auto& test : cases) {
    EXPECT_NEAR(calibrated.pauseSeconds(test.units), test.seconds, test.seconds * 0.03) << test.units;
  }
}

// A machine that reads its clock twice as fast counts twice the passes: its
// factor doubles and its pauses last just as long.
TEST(CalibrateSpeed, ScalesTheFactorWithTheMachinesSpeed) {
  Calibrated slow(36000.0, 0.001);
  Calibrated fast(36000.0, 0.0005);
  EXPECT_NEAR(fast.game.state.delayFactor / slow.game.state.delayFactor, 2.0, 0.1);
  EXPECT_NEAR(fast.pauseSeconds(100), slow.pauseSeconds(100), 0.5 * 0.03);
}

// A clock that stops moving once the counting is over: the timed stretches
// that follow show no elapsed time at all.
class StoppingClock : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  double clockSeconds() override {
    const double reading = HeadlessPlatform::clockSeconds();
    if (now() > 36005.005) readCost = 0;
    return reading;
  }
};

TEST(CalibrateSpeed, CopesWithStretchesThatShowNoElapsedTime) {
  StoppingClock platform(36000.0);
  Console console{platform};
  Game game{console, {}};
  calibrateSpeed(game);
  const float factor = game.state.delayFactor;
  EXPECT_TRUE(std::isfinite(factor));
  EXPECT_GT(factor, 0);
  const double before = platform.waitedSeconds();
  pause(game, 100);
  EXPECT_NEAR(platform.waitedSeconds() - before, 0.5, 0.5 * 0.03);
}

TEST(CalibrateSpeed, EndsAcrossMidnight) {
  Calibrated calibrated(86397.0);
  EXPECT_GE(calibrated.calibrationSeconds, 5.0);
  EXPECT_LT(calibrated.calibrationSeconds, 5.2) << "the count stops after five seconds, not a day";
  EXPECT_NEAR(calibrated.pauseSeconds(100), 0.5, 0.5 * 0.03);
}

TEST(CountedWait, WaitsOneStepPerPassOfTheCountedLoop) {
  const struct {
    double first, limit;
    int steps;
  } cases[] = {{1, 0.99, 0}, {1, 1, 1}, {1, 3.7, 3}, {0, 3.7, 4}, {0, 0, 1}, {0, -0.5, 0}, {1, 50, 50}, {0, 100, 101}};
  for (const auto& test : cases) {
    Rig rig;
    rig.game.state.delayFactor = 2;  // one step lasts 2.5 ms
    countedWait(rig.game, test.first, test.limit);
    EXPECT_NEAR(rig.platform.waitedSeconds(), test.steps * 0.0025, 1e-9) << test.first << " to " << test.limit;
  }
}

TEST(Pause, BelowOneStepWaitsNothing) {
  Rig rig;
  rig.game.state.delayFactor = 0.05f;
  pause(rig.game, 10);
  EXPECT_EQ(rig.platform.waitedSeconds(), 0);
  pause(rig.game, 20);
  EXPECT_NEAR(rig.platform.waitedSeconds(), 0.1, 1e-6) << "one whole step of 1 / loopRate";
}

}  // namespace
}  // namespace morvidan::testing
