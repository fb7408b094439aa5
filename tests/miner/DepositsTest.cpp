/*
 * Checks that digging out deposits and burying new ones keeps the counts in the game state in step
 * with the cells of the grid. resetDigCounter sizes a batch from cellsLeft, placeDeposits turns
 * that many earth cells into deposits, and a turn that digs the last deposit of a batch has to
 * bring both about by itself. The first tests call the two functions directly, the later ones go
 * through a whole turn on a field with very little earth, where a miscount of one cell shows.
 */
#include <gtest/gtest.h>

#include "support/EventLeft.h"
#include "support/FieldRig.h"

namespace morvidan::testing {
namespace {

// The batch is the smaller of cellsLeft and 35: 36 cells give 35, 34 give 34, and an exhausted
// field gives 0.
TEST(ResetDigCounter, SizesTheBatchByTheEarthLeft) {
  const struct {
    int cellsLeft, batch;
  } cases[] = {{558, 35}, {36, 35}, {35, 35}, {34, 34}, {20, 20}, {1, 1}, {0, 0}};
  for (const auto& test : cases) {
    FieldRig rig;
    rig.game.state.cellsLeft = test.cellsLeft;
    rig.game.state.digCounter = 0;
    resetDigCounter(rig.game);
    EXPECT_EQ(rig.game.state.digCounter, test.batch) << test.cellsLeft;
  }
}

// A field of rock but for a few earth cells: the miner on an open cell at
// (10, 10) beside a deposit at (11, 10), and earthCells cells of earth on row 20.
struct ScarceField : FieldRig {
  // The rock covers 31 columns by 18 rows, 558 cells, and has to be laid before the few other
  // cells are set into it. With earthCells at 21 the earth runs from column 5 to column 25.
  ScarceField(int earthCells, double start) : FieldRig(start) {
    for (int column = 3; column <= 33; ++column) {
      for (int row = 5; row <= 22; ++row) setCell(column, row, cell::rock);
    }
    for (int column = 5; column < 5 + earthCells; ++column) setCell(column, 20, cell::earth);
    setCell(10, 10, cell::open);
    setCell(11, 10, cell::deposit);
    placeMiner(10, 10);
    game.state.cellsLeft = earthCells;
  }

  // A dug cell can keep its code while the miner stands on it, so (11, 10) is left out of the
  // count when it still reads as a deposit.
  int depositsBesideTarget() const {
    return inDiggingArea(cell::deposit) - (game.state.grid(11, 10) == cell::deposit ? 1 : 0);
  }
};

// Of the 21 earth cells one is the last target, so 20 are eligible and both counters start at 20.
// Every other cell of the row must be filled, which leaves no room for a cell picked twice.
TEST(PlaceDeposits, FillsExactlyTheEligibleCellsButNeverTheLastTarget) {
  ScarceField field(21, 36000.0);
  field.game.state.targetCol = 7;
  field.game.state.targetRow = 20;
  field.game.state.cellsLeft = 20;
  field.game.state.digCounter = 20;
  placeDeposits(field.game);
  EXPECT_EQ(field.game.state.cellsLeft, 0);
  EXPECT_EQ(field.game.state.grid(7, 20), cell::earth);
  for (int column = 5; column < 26; ++column) {
    if (column == 7) continue;
    EXPECT_EQ(field.game.state.grid(column, 20), cell::deposit) << column;
    EXPECT_EQ(field.glyph(20, column), '.');
  }
  EXPECT_EQ(field.text(3, 5, 14), std::string(14, ' ')) << "the wait message is gone";
}

TEST(PlaceDeposits, AnEmptyBatchPlacesNothing) {
  ScarceField field(0, 36000.0);
  field.game.state.digCounter = 0;
  // The deposit beside the miner is already counted here, so the count is compared with its
  // earlier value and not with zero.
  const int deposits = field.inDiggingArea(cell::deposit);
  placeDeposits(field.game);
  EXPECT_EQ(field.inDiggingArea(cell::deposit), deposits);
  EXPECT_EQ(field.game.state.cellsLeft, 0);
}

// Digging the last deposit of a batch places the next one in the same
// turn, sized by the earth left (a landslide may give some back first).
TEST(DigDeposit, LastOfABatchBringsTheNextBatchSizedByTheEarthLeft) {
  for (int earthCells : {20, 0}) {
    for (int start = 0; start < 8; ++start) {
      ScarceField field(earthCells, 36000.0 + start * 7.31);
      GameState& state = field.game.state;
      state.digCounter = 1;
      SCOPED_TRACE(std::to_string(earthCells) + " earth cells, start " + std::to_string(start));
      // The ounces have to be noted before the turn, as eventLeft needs them to tell which event
      // the dig brought.
      const float ouncesBefore = state.goldOunces;
      field.turn(keys::right);
      const int event = eventLeft(state, ouncesBefore);
      EXPECT_EQ(state.cellsLeft, 0);
      EXPECT_EQ(field.inDiggingArea(cell::earth), 0);
      EXPECT_EQ(field.depositsBesideTarget(), state.digCounter);
      // Event 3 gives one cell back to the earth before the batch is sized: 20 cells then make a
      // batch of 21, and a field without earth still gets a batch of 1.
      const int refilled = event == 3 ? 1 : 0;
      EXPECT_EQ(state.digCounter, earthCells + refilled) << "event " << event;
    }
  }
}

// With 5 on the counter a dig only takes it to 4. Money stays at 500 unless event 4 adds 4, and
// the dug column is kept as the target that a later placeDeposits spares.
TEST(DigDeposit, AnOrdinaryDigCostsNothingAndPlacesNoBatch) {
  for (int start = 0; start < 8; ++start) {
    ScarceField field(20, 36000.0 + start * 7.31);
    GameState& state = field.game.state;
    state.digCounter = 5;
    const float ouncesBefore = state.goldOunces;
    field.turn(keys::right);
    const int event = eventLeft(state, ouncesBefore);
    EXPECT_EQ(state.digCounter, 4);
    EXPECT_EQ(field.depositsBesideTarget(), 0);
    EXPECT_EQ(state.money, event == 4 ? 504 : 500) << "event " << event;
    EXPECT_EQ(state.targetCol, 11);
  }
}

}  // namespace
}  // namespace morvidan::testing
