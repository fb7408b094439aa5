#include <gtest/gtest.h>

#include <string>

#include "events/EventRig.h"
#include "events/Events.h"
#include "miner/Miner.h"

namespace morvidan::testing {
namespace {

const std::string blankMessageLine(25, ' ');

struct TurnCase {
  int event;
  const char* message;
  bool minerMovesIn;
};

const TurnCase turnCases[] = {
    {1, "ZLATY VALOUN, ", true},
    {2, nullptr, false},
    {3, "SESUV !!!", true},
    {4, "PISKOVEC, SNADNE KOPANI", true},
    {5, "SKALA !  DALE TO NEJDE !", false},
};

// The miner stands on a cell he has dug, with a deposit to his right.
void prepareTurn(EventRig& rig) {
  rig.setCell(16, 12, cell::open);
  rig.game.state.minerCol = 16;
  rig.game.state.minerRow = 12;
  rig.setCell(17, 12, cell::deposit);
}

void stepRight(EventRig& rig) { playTurn(rig, keys::right); }

// A right arrow into a deposit: one off the batch, the event's message on
// row 3 while it waits, a blank message line when the turn is over, and the
// miner where the event leaves him, never charged for the dig.
TEST(DiggingADeposit, RunsOneEventAndClearsTheMessageLine) {
  for (const TurnCase& turnCase : turnCases) {
    SCOPED_TRACE("event " + std::to_string(turnCase.event));
    const auto start = clockForEvent(turnCase.event, prepareTurn, stepRight);
    ASSERT_TRUE(start);
    EventRig rig(*start);
    prepareTurn(rig);
    const std::string message = turnCase.message ? turnCase.message : "";
    bool messageSeen = false;
    rig.platform.watch = [&](const Screen& screen) {
      if (!message.empty() && screen.rowText(3).substr(1, message.size()) == message) messageSeen = true;
    };
    stepRight(rig);
    rig.platform.watch = nullptr;
    const GameState& state = rig.game.state;
    EXPECT_EQ(eventLeft(state, 0), turnCase.event);
    EXPECT_EQ(state.digCounter, 34);
    EXPECT_EQ(state.money, turnCase.event == 4 ? 504 : 500);
    EXPECT_EQ(messageSeen, !message.empty());
    EXPECT_EQ(rig.messageLine(), blankMessageLine);
    EXPECT_EQ(state.minerCol, turnCase.minerMovesIn ? 17 : 16);
    EXPECT_EQ(rig.console.screen().cell(12, state.minerCol).glyph, 4);
  }
}

// The rock is drawn like the rock runs and stops the next step the same
// way: nothing dug, nothing charged, no event.
TEST(DiggingADeposit, RockBlocksTheNextStep) {
  const auto start = clockForEvent(5, prepareTurn, stepRight);
  ASSERT_TRUE(start);
  EventRig rig(*start);
  prepareTurn(rig);
  stepRight(rig);
  GameState& state = rig.game.state;
  ASSERT_EQ(state.grid(17, 12), cell::rock);
  const float price = state.goldPrice;
  stepRight(rig);
  EXPECT_EQ(state.minerCol, 16);
  EXPECT_EQ(state.grid(17, 12), cell::rock);
  EXPECT_EQ(rig.console.screen().cell(12, 17).glyph, '#');
  EXPECT_EQ(state.money, 500);
  EXPECT_EQ(state.digCounter, 34);
  EXPECT_EQ(state.goldPrice, price) << "no dig drew a price";
}

struct EdgeCase {
  const char* where;
  int row;
  int fromRow;
  const std::string& towards;
  const std::string& away;
};

const EdgeCase edgeCases[] = {
    {"row 5, up", 5, 6, keys::up, keys::down},
    {"row 22, down", 22, 21, keys::down, keys::up},
};

// After a landslide the miner stands on the deposit's code: a refused step
// against the edge of the digging area digs it again as a deposit, while
// any step he is allowed opens it at last.
TEST(DiggingADeposit, LandslideCellIsDugAgainByARefusedStep) {
  for (const EdgeCase& edge : edgeCases) {
    SCOPED_TRACE(edge.where);
    const auto prepare = [&edge](EventRig& rig) {
      rig.aimAtDeposit(10, edge.fromRow, 10, edge.row);
    };
    const auto stepTowards = [&edge](EventRig& rig) { playTurn(rig, edge.towards); };
    const auto start = clockForEvent(3, prepare, stepTowards);
    ASSERT_TRUE(start);
    EventRig rig(*start);
    prepare(rig);
    stepTowards(rig);
    GameState& state = rig.game.state;
    ASSERT_EQ(state.minerRow, edge.row);
    ASSERT_EQ(state.grid(10, edge.row), cell::deposit);
    const float ouncesBefore = state.goldOunces;
    static_cast<void>(endingTurn(rig, edge.towards));
    EXPECT_EQ(state.digCounter, 33) << "the deposit's code was dug again";
    EXPECT_NE(eventLeft(state, ouncesBefore), 0) << "and set off an event";
  }
}

TEST(DiggingADeposit, LandslideCellOpensWhenTheMinerMovesOn) {
  const auto prepare = [](EventRig& rig) { rig.aimAtDeposit(10, 15, 11, 15); };
  const auto start = clockForEvent(3, prepare, stepRight);
  ASSERT_TRUE(start);
  EventRig rig(*start);
  prepare(rig);
  stepRight(rig);
  ASSERT_EQ(rig.game.state.grid(11, 15), cell::deposit);
  playTurn(rig, keys::down);
  EXPECT_EQ(rig.game.state.grid(11, 15), cell::open);
  EXPECT_EQ(rig.game.state.minerRow, 16);
  EXPECT_EQ(rig.game.state.digCounter, 34);
}

// From the spring's row down the shaft is water: the miner beside a flooded
// door stays out of the cage, and the cage cannot come down into it; a row
// above the spring the door still lets him in.
TEST(SpringInTheShaft, ClosesTheLiftFromTheSpringsRowDown) {
  EventRig rig;
  rig.aimAtDeposit(20, 12, 20, 11);
  rig.atMessageLine();
  springFlood(rig.game);
  GameState& state = rig.game.state;
  for (int column = 34; column <= 36; ++column) ASSERT_EQ(state.grid(column, 11), cell::water);

  rig.setCell(33, 11, cell::open);
  state.minerCol = 33;
  state.minerRow = 11;
  state.liftRow = 11;
  playTurn(rig, keys::right);
  EXPECT_FALSE(state.minerInLift);
  EXPECT_EQ(state.minerCol, 33);

  state.liftRow = 10;
  stepLift(rig.game, LiftMotion::down);
  EXPECT_EQ(state.liftRow, 10);

  rig.setCell(33, 10, cell::open);
  state.minerRow = 10;
  // With no keys left the ride itself waits for one and ends the script.
  EXPECT_THROW(playTurn(rig, keys::right), ScriptEnded);
  EXPECT_TRUE(state.minerInLift);
}

}  // namespace
}  // namespace morvidan::testing
