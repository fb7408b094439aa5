/*
 * Plays single turns from a prepared cell and checks where the miner ends, what he pays and what
 * the screen shows. A table covers the plain rules for earth, obstacles, the edges of the field,
 * the surface and the bank. Separate tests follow what needs several steps: the code of a dug
 * cell, going bankrupt, and the mark left by a bump into the shaft.
 */
#include <gtest/gtest.h>

#include "support/FieldRig.h"

namespace morvidan::testing {
namespace {

// One turn: the miner's cell and its code, the cell aimed at and its code, the key, and the result
// expected. Where the step has nowhere to go, both cells are the same and must be given the same
// code, because the second one set overwrites the first.
struct StepCase {
  const char* name;
  int fromCol, fromRow, ownCode;
  int toCol, toRow, toCode;
  std::string key;
  int endCol, endRow;
  float moneyChange;
  int cellsChange;
  char shownAtTarget;  // glyph drawn again where a refused step aimed, 0 when none
  // The case's name, as the test's name and in its messages.
  friend void PrintTo(const StepCase& step, std::ostream* out) { *out << step.name; }
};

// A dig costs 5 and one cell. The rows with earth under the miner stand for a cell he has just
// dug: up on row 5 and down on row 22 keep him there and must not charge him for it again, while
// left on row 22 reaches new earth and does cost 5.
const StepCase stepCases[] = {
    {"EarthIsDugAndCharged", 10, 10, cell::open, 11, 10, cell::earth, keys::right, 11, 10, -5, -1, 0},
    {"EarthIsChargedInAnyDirection", 10, 10, cell::open, 10, 9, cell::earth, keys::up, 10, 9, -5, -1, 0},
    {"OpenIsFree", 10, 10, cell::open, 9, 10, cell::open, keys::left, 9, 10, 0, 0, 0},
    {"RockRefuses", 10, 10, cell::open, 10, 11, cell::rock, keys::down, 10, 10, 0, 0, '#'},
    {"WaterRefuses", 10, 10, cell::open, 11, 10, cell::water, keys::right, 10, 10, 0, 0, '%'},
    {"LeftWallRefuses", 3, 10, cell::open, 2, 10, cell::leftWall, keys::left, 3, 10, 0, 0, '>'},
    {"UpOnRowFiveIsFreeOnDugEarth", 8, 5, cell::earth, 8, 5, cell::earth, keys::up, 8, 5, 0, 0, 0},
    {"DownOnRowTwentyTwoIsFreeOnDugEarth", 8, 22, cell::earth, 8, 22, cell::earth, keys::down, 8, 22, 0, 0, 0},
    {"LeftOnRowTwentyTwoIsCharged", 8, 22, cell::earth, 7, 22, cell::earth, keys::left, 7, 22, -5, -1, 0},
    {"UpOnSurfaceAwayFromTheBankStays", 30, 3, cell::open, 30, 3, cell::open, keys::up, 30, 3, 0, 0, 0},
    {"DownOnSurfaceStays", 30, 3, cell::open, 30, 3, cell::open, keys::down, 30, 3, 0, 0, 0},
    {"LeftStopsBelowTheBank", 27, 3, cell::open, 27, 3, cell::open, keys::left, 27, 3, 0, 0, 0},
    {"UpBelowTheBankEntersIt", 27, 3, cell::open, 27, 2, cell::open, keys::up, 27, 2, 0, 0, 0},
    {"AnyArrowLeavesTheBank", 27, 2, cell::open, 27, 3, cell::open, keys::right, 27, 3, 0, 0, 0},
    {"RightOnSurfaceWalks", 32, 3, cell::open, 33, 3, cell::open, keys::right, 33, 3, 0, 0, 0},
};

class Step : public ::testing::TestWithParam<StepCase> {};

TEST_P(Step, EndsWhereTheRulesPutTheMiner) {
  const StepCase& test = GetParam();
  FieldRig rig;
  // The codes are set before the miner is placed and before cellsBefore is read, so the
  // preparation does not count as a change made by the turn.
  rig.setCell(test.fromCol, test.fromRow, test.ownCode);
  rig.setCell(test.toCol, test.toRow, test.toCode);
  rig.placeMiner(test.fromCol, test.fromRow);
  GameState& state = rig.game.state;
  const int cellsBefore = state.cellsLeft;
  rig.turn(test.key);
  EXPECT_EQ(state.minerCol, test.endCol);
  EXPECT_EQ(state.minerRow, test.endRow);
  EXPECT_EQ(state.money, 500 + test.moneyChange);
  EXPECT_EQ(state.cellsLeft, cellsBefore + test.cellsChange);
  EXPECT_EQ(rig.glyph(test.endRow, test.endCol), 4) << "the turn ends with the miner drawn";
  if (test.shownAtTarget != 0) {
    EXPECT_EQ(rig.glyph(test.toRow, test.toCol), test.shownAtTarget);
  }
  const bool moved = test.endCol != test.fromCol || test.endRow != test.fromRow;
  // A cell he leaves turns open even if it read as earth, as in the case that goes left on row 22.
  // A refused step must leave the code alone.
  const int expectedOwnCode = moved ? cell::open : test.ownCode;
  EXPECT_EQ(state.grid(test.fromCol, test.fromRow), expectedOwnCode) << "left behind open, else unchanged";
}

INSTANTIATE_TEST_SUITE_P(Moving, Step, ::testing::ValuesIn(stepCases));

// Two digs, right and up, cost 10 in all. The first cell turns open only with the second step, so
// code that reads the grid must allow for earth under the miner himself.
TEST(Moving, DugCellReadsEarthUntilTheMinerStepsOff) {
  FieldRig rig;
  rig.setCell(10, 10, cell::open);
  rig.placeMiner(10, 10);
  const Grid& grid = rig.game.state.grid;
  rig.turn(keys::right);
  EXPECT_EQ(grid(11, 10), cell::earth);
  rig.turn(keys::up);
  EXPECT_EQ(grid(11, 10), cell::open);
  EXPECT_EQ(grid(11, 9), cell::earth);
  EXPECT_EQ(rig.game.state.money, 490);
}

// Pressing against the floor costs nothing however often it is done, so it
// never bankrupts a miner with 5 left; the next real dig does.
TEST(Moving, PressingAgainstTheFloorNeverCostsButTheNextDigBankrupts) {
  FieldRig rig;
  rig.setCell(8, 22, cell::earth);
  rig.placeMiner(8, 22);
  rig.game.state.money = 5;
  // The earth code under him is what makes this a real test: a step that ended on his own cell and
  // was charged like a dig would use up the 5 at the first press.
  for (int press = 0; press < 4; ++press) rig.turn(keys::down);
  EXPECT_EQ(rig.game.state.money, 5);
  const double waitedBefore = rig.platform.waitedSeconds();
  // The last 5 pays for the dig and leaves 0, which already counts as bankrupt. The ending comes
  // back at once, before the miner is moved, drawn or any pause is made.
  EXPECT_EQ(rig.endingTurn(keys::right), Ending::bankrupt);
  EXPECT_EQ(rig.game.state.money, 0);
  EXPECT_EQ(rig.game.state.minerCol, 8) << "the step stopped at the charge";
  EXPECT_EQ(rig.platform.waitedSeconds(), waitedBefore) << "no closing draw and pause";
  showEnding(rig.game, Ending::bankrupt);
  EXPECT_EQ(rig.console.screen().rowText(1).substr(0, 21), "ZBANKROTOVAL JSI  !!!");
  // The closing message alone holds the screen for 4 seconds; the wait is measured from before the
  // dig, which added none.
  EXPECT_NEAR(rig.platform.waitedSeconds() - waitedBefore, 4.0, 1e-6);
  for (int row = 2; row <= 25; ++row) {
    EXPECT_EQ(rig.console.screen().rowText(row), std::string(40, ' ')) << "nothing of the turn ran on, row " << row;
  }
}

TEST(Moving, ShaftBumpShowsWaterMarkUntilTheCellIsDrawnAgain) {
  for (int code : {cell::open, cell::water}) {
    FieldRig rig;
    rig.setCell(33, 10, cell::open);
    rig.setCell(34, 10, code);
    rig.placeMiner(33, 10);
    rig.platform.type(keys::right);
    // The turn is played in its parts here, because showMiner draws the bumped cell again and on
    // an open cell the mark would be gone before it could be seen.
    ASSERT_EQ(readDirection(rig.game), std::nullopt);
    ASSERT_EQ(moveMiner(rig.game), std::nullopt);
    EXPECT_EQ(rig.glyph(10, 34), '%');
    const double waitedBefore = rig.platform.waitedSeconds();
    showMiner(rig.game);
    EXPECT_EQ(rig.glyph(10, 34), code == cell::water ? '%' : ' ');
    // An open shaft cell takes 0.05 s longer than water, whose own glyph is the same as the mark.
    EXPECT_NEAR(rig.platform.waitedSeconds() - waitedBefore, code == cell::water ? 0.05 : 0.10, 1e-6);
    EXPECT_EQ(rig.game.state.minerCol, 33);
  }
}

}  // namespace
}  // namespace morvidan::testing
