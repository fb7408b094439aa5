#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "events/EventRig.h"
#include "events/Events.h"
#include "state/Timing.h"

namespace morvidan::testing {
namespace {

constexpr float delayFactor = 1000;

// The loop steps an event waited, measured against the length of one pause unit.
double stepsWaited(EventRig& rig, const std::function<void(Game&)>& event) {
  rig.game.state.delayFactor = delayFactor;
  const double before = rig.platform.waitedSeconds();
  pause(rig.game, 1);
  const double stepSeconds = (rig.platform.waitedSeconds() - before) / delayFactor;
  const double start = rig.platform.waitedSeconds();
  rig.atMessageLine();
  event(rig.game);
  return (rig.platform.waitedSeconds() - start) / stepSeconds;
}

struct WaitCase {
  const char* event;
  std::function<void(Game&)> run;
  double steps;
};

// Pauses scale with the speed of the machine; the nugget's and the rock's
// bare steps do not, and the landslide's closing wait is one step longer.
TEST(EventWaits, EachEventWaitsItsOwnLength) {
  const WaitCase waitCases[] = {
      {"nugget", findNugget, 10 * (40 * delayFactor + 50)},
      {"spring", springFlood, 0},
      {"landslide keeping the gold", landslide, 100 * delayFactor + 1},
      {"sandstone", sandstone, 100 * delayFactor},
      {"rock", hitRock, 10 + 100 * delayFactor},
  };
  for (const WaitCase& waitCase : waitCases) {
    SCOPED_TRACE(waitCase.event);
    EventRig rig;
    rig.aimAtDeposit(20, 12, 21, 12);
    EXPECT_NEAR(stepsWaited(rig, waitCase.run), waitCase.steps, 0.01);
  }
}

TEST(EventWaits, LosingTheGoldAddsThreeHundredAndFiftyUnits) {
  int losses = 0;
  for (int run = 0; run < 100; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    EventRig rig(20000.0 + run * 1.7);
    rig.aimAtDeposit(20, 12, 21, 12);
    rig.game.state.goldOunces = 2;
    const double steps = stepsWaited(rig, landslide);
    const bool lost = rig.game.state.goldOunces == 0;
    losses += lost ? 1 : 0;
    EXPECT_NEAR(steps, (lost ? 450 : 100) * delayFactor + 1, 0.01);
  }
  EXPECT_GT(losses, 0);
}

}  // namespace
}  // namespace morvidan::testing
