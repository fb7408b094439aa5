/*
 * Calls the nugget, sandstone and rock events directly on a rig whose miner stands next to a
 * deposit, then compares grid, screen, miner, gold and money with what each event should leave.
 * Without selectEvent around it, an event's message is still standing when the call returns, so
 * its text can be read afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "events/EventRig.h"
#include "events/Events.h"

namespace morvidan::testing {
namespace {

TEST(Nugget, AddsOneToThreeOuncesAndOpensTheCellForTheMiner) {
  std::set<int> sizes;
  // Each run starts from another clock reading, so the draws vary enough for all three sizes to
  // turn up.
  for (int run = 0; run < 200; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    EventRig rig(50000.0 + run * 0.91);
    rig.aimAtDeposit(10, 10, 10, 11);
    // Starting above zero tells adding from overwriting: a nugget of 3 must give 5, not 3.
    rig.game.state.goldOunces = 2;
    rig.atMessageLine();
    const int ounces = findNugget(rig.game);
    const GameState& state = rig.game.state;
    ASSERT_GE(ounces, 1);
    ASSERT_LE(ounces, 3);
    sizes.insert(ounces);
    EXPECT_EQ(state.goldOunces, 2 + ounces);
    EXPECT_EQ(state.money, 500);
    EXPECT_EQ(rig.messageLine(), "ZLATY VALOUN,  " + std::to_string(ounces) + "  OZS.   ");
    EXPECT_EQ(state.grid(10, 11), cell::open);
    // The screen takes row first and the grid column first, so both lines look at column 10, row
    // 11.
    EXPECT_EQ(rig.console.screen().cell(11, 10).glyph, ' ');
    EXPECT_EQ(state.minerCol, 10);
    EXPECT_EQ(state.minerRow, 11);
  }
  EXPECT_EQ(sizes, (std::set<int>{1, 2, 3}));
}

// The star stands in the cell through every one of the waits and is gone afterwards.
TEST(Nugget, ShowsTheStarThroughoutItsWait) {
  EventRig rig;
  rig.aimAtDeposit(20, 7, 21, 7);
  int watchedWithStar = 0;
  int watchedWithoutStar = 0;
  rig.platform.watch = [&](const Screen& screen) {
    // Screens without the star are counted too, so a star drawn late or wiped early fails the
    // test.
    ++(screen.cell(7, 21).glyph == '*' ? watchedWithStar : watchedWithoutStar);
  };
  rig.atMessageLine();
  findNugget(rig.game);
  rig.platform.watch = nullptr;
  EXPECT_GE(watchedWithStar, 10);
  EXPECT_EQ(watchedWithoutStar, 0);
  EXPECT_EQ(rig.console.screen().cell(7, 21).glyph, ' ');
}

TEST(Sandstone, PaysFourOpensTheCellAndMovesTheMinerIn) {
  EventRig rig;
  rig.aimAtDeposit(30, 20, 29, 20);
  rig.game.state.goldOunces = 3;
  rig.atMessageLine();
  sandstone(rig.game);
  const GameState& state = rig.game.state;
  EXPECT_EQ(state.money, 504);
  EXPECT_EQ(state.goldOunces, 3);
  EXPECT_EQ(state.grid(29, 20), cell::open);
  EXPECT_EQ(rig.console.screen().cell(20, 29).glyph, ' ');
  EXPECT_EQ(state.minerCol, 29);
  EXPECT_EQ(state.minerRow, 20);
  EXPECT_EQ(rig.messageLine(), "PISKOVEC, SNADNE KOPANI  ");
}

TEST(Rock, TurnsTheDepositToRockAndLeavesTheMinerWhereHeIs) {
  EventRig rig;
  rig.aimAtDeposit(8, 16, 8, 17);
  rig.atMessageLine();
  hitRock(rig.game);
  const GameState& state = rig.game.state;
  EXPECT_EQ(state.grid(8, 17), cell::rock);
  EXPECT_EQ(rig.console.screen().cell(17, 8).glyph, '#');
  // The deposit lies below him, so only the row would show a move: 17 instead of 16.
  EXPECT_EQ(state.minerCol, 8);
  EXPECT_EQ(state.minerRow, 16);
  EXPECT_EQ(state.money, 500);
  EXPECT_EQ(state.goldOunces, 0);
  EXPECT_EQ(rig.messageLine(), "SKALA !  DALE TO NEJDE ! ");
}

}  // namespace
}  // namespace morvidan::testing
