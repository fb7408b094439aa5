#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Flow.h"
#include "state/Timing.h"
#include "support/ProgramRig.h"
#include "support/Rig.h"

namespace morvidan::testing {
namespace {

// The waits a calibration asks for, in order, with the screen at each.
class RecordingPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void wait(const Screen& screen, double seconds) override {
    waits.push_back(seconds);
    screens.push_back(screen.rowText(12));
    HeadlessPlatform::wait(screen, seconds);
  }
  std::vector<double> waits;
  std::vector<std::string> screens;
};

// Measures the headless machine: every clock reading costs readCost virtual
// seconds, a loop step nothing. The rates come out as 1 / readCost passes and
// 10,000 / readCost steps per second.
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
  RecordingPlatform platform;
  Console console{platform};
  Game game{console, {}};
  double calibrationSeconds = 0;
};

const std::string message = std::string(29, ' ') + "CEKEJ - INICIALIZACE" + std::string(31, ' ');

TEST(CalibrateSpeed, ShowsItsMessageOnTheStartUpScreenAtEveryWait) {
  Calibrated calibrated;
  const Screen& screen = calibrated.console.screen();
  EXPECT_EQ(screen.mode(), ScreenMode::startUp);
  EXPECT_EQ(screen.rowText(12), message);
  ASSERT_FALSE(calibrated.platform.screens.empty());
  for (const std::string& row : calibrated.platform.screens) EXPECT_EQ(row, message);
}

// Five seconds of counting, the first empty loop (5,000 passes at 10
// million steps a second) and about one second for the second; all but the
// short samples at the start is waited, not spun.
TEST(CalibrateSpeed, WaitsOutItsThreeStretches) {
  Calibrated calibrated;
  const std::vector<double>& waits = calibrated.platform.waits;
  ASSERT_EQ(waits.size(), 3u);
  const double sampled = calibrated.calibrationSeconds - calibrated.platform.waitedSeconds();
  EXPECT_GT(sampled, 0.03) << "three hundredths of each loop are really run";
  EXPECT_LT(sampled, 0.1);
  EXPECT_NEAR(sampled + waits[0], 5.0, 0.011);
  EXPECT_NEAR(waits[1], 5000 / 1e7, 5e-5);
  EXPECT_NEAR(waits[2], 1.0, 1e-6);
  EXPECT_NEAR(calibrated.game.state.delayFactor, 0.005 * 1e7, 0.005 * 1e7 * 0.05);
}

TEST(CalibrateSpeed, KeepsTheKeysTypedMeanwhile) {
  RecordingPlatform platform;
  Console console{platform};
  Game game{console, {}};
  platform.type("a");
  platform.watch = [&](const Screen&) {
    if (platform.waits.size() == 2) platform.type(keys::up);
  };
  calibrateSpeed(game);
  EXPECT_EQ(platform.takeKey(), "a");
  EXPECT_EQ(platform.takeKey(), keys::up);
  EXPECT_EQ(platform.takeKey(), "");
}

TEST(Pause, LastsFiveMillisecondsPerUnitAfterCalibration) {
  const struct {
    int units;
    double seconds;
  } cases[] = {{10, 0.05}, {100, 0.5}, {800, 4.0}};
  Calibrated calibrated;
  for (const auto& test : cases) {
    EXPECT_NEAR(calibrated.pauseSeconds(test.units), test.seconds, test.seconds * 1e-6) << test.units;
  }
}

// A machine that reads its clock and loops twice as fast: its factor doubles
// and its pauses last just as long.
TEST(CalibrateSpeed, ScalesTheFactorWithTheMachinesSpeed) {
  Calibrated slow(36000.0, 0.001);
  Calibrated fast(36000.0, 0.0005);
  EXPECT_NEAR(fast.game.state.delayFactor / slow.game.state.delayFactor, 2.0, 0.1);
  EXPECT_NEAR(fast.pauseSeconds(100), slow.pauseSeconds(100), 0.5 * 1e-6);
}

TEST(CalibrateSpeed, EndsAcrossMidnight) {
  for (double start : {86399.95, 86397.0}) {
    Calibrated calibrated(start);
    EXPECT_GE(calibrated.calibrationSeconds, 6.0) << start;
    EXPECT_LT(calibrated.calibrationSeconds, 6.1) << start << ": the count stops after five seconds, not a day";
    EXPECT_NEAR(calibrated.pauseSeconds(100), 0.5, 0.5 * 1e-6);
  }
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
