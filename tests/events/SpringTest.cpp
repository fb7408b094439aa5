#include <gtest/gtest.h>

#include "events/EventRig.h"
#include "events/Events.h"

namespace morvidan::testing {
namespace {

// Passages scattered over the whole field, most of them connected to nothing,
// among water, rock and other deposits; open cells also beyond the shaft, in
// the columns a spring scans but the miner never reaches.
void layDugField(EventRig& rig) {
  constexpr int mix[] = {cell::open, cell::earth, cell::open, cell::rock, cell::water, cell::deposit, cell::open};
  for (int row = 5; row <= 22; ++row) {
    for (int column = 3; column <= 33; ++column) rig.setCell(column, row, mix[(column * 3 + row * 5) % 7]);
    rig.setCell(37, row, row % 2 == 0 ? cell::open : cell::earth);
    rig.setCell(38, row, row % 3 == 0 ? cell::open : cell::earth);
  }
}

struct SpringCase {
  const char* where;
  int minerCol, minerRow, springCol, springRow;
};

const SpringCase springCases[] = {
    {"miner beside the spring", 15, 12, 16, 12}, {"miner above the spring", 16, 11, 16, 12},
    {"miner below the spring", 16, 13, 16, 12},  {"spring on the bottom row", 19, 22, 20, 22},
    {"spring on the top row", 4, 5, 3, 5},       {"spring by the shaft", 32, 9, 33, 9},
};

// Every open cell of columns 3 to 38 from the spring's row down to row 22
// turns to water and shows "%", the shaft and the miner's own cell included;
// nothing above the spring's row and no other code changes.
TEST(Spring, FloodsEveryOpenCellFromItsOwnRowDown) {
  for (const SpringCase& springCase : springCases) {
    SCOPED_TRACE(springCase.where);
    EventRig rig;
    layDugField(rig);
    rig.aimAtDeposit(springCase.minerCol, springCase.minerRow, springCase.springCol, springCase.springRow);
    const Grid before = rig.game.state.grid;
    rig.atMessageLine();
    springFlood(rig.game);

    const GameState& state = rig.game.state;
    const Screen& screen = rig.console.screen();
    for (int row = 0; row < Grid::rows; ++row) {
      for (int column = 0; column < Grid::columns; ++column) {
        const bool floods = before(column, row) == cell::open && row >= springCase.springRow && row <= 22 &&
                            column >= 3 && column <= 38;
        const bool spring = column == springCase.springCol && row == springCase.springRow;
        if (floods || spring) {
          EXPECT_EQ(state.grid(column, row), cell::water) << column << "," << row;
          EXPECT_EQ(screen.cell(row, column).glyph, '%') << column << "," << row;
        } else {
          EXPECT_EQ(state.grid(column, row), before(column, row)) << column << "," << row;
        }
      }
    }
    const bool minerFloods = springCase.minerRow >= springCase.springRow;
    EXPECT_EQ(state.grid(springCase.minerCol, springCase.minerRow), minerFloods ? cell::water : cell::open);
    for (int column = 34; column <= 36; ++column) {
      EXPECT_EQ(state.grid(column, springCase.springRow), cell::water) << "shaft column " << column;
      EXPECT_EQ(state.grid(column, springCase.springRow - 1), cell::open) << "shaft column " << column;
    }
    // The miner stays where he was.
    EXPECT_EQ(state.minerCol, springCase.minerCol);
    EXPECT_EQ(state.minerRow, springCase.minerRow);
    EXPECT_EQ(rig.messageLine().substr(0, 17), "PODZEMNI PRAMEN !");
  }
}

TEST(Spring, OnTheBottomRowFloodsThatRowOnly) {
  EventRig rig;
  for (int row = 5; row <= 22; ++row) rig.setCell(10, row, cell::open);
  rig.aimAtDeposit(11, 22, 12, 22);
  rig.setCell(30, 22, cell::open);
  rig.atMessageLine();
  springFlood(rig.game);
  const GameState& state = rig.game.state;
  for (int column : {10, 11, 12, 30, 34, 35, 36}) EXPECT_EQ(state.grid(column, 22), cell::water) << column;
  for (int row = 5; row <= 21; ++row) EXPECT_EQ(state.grid(10, row), cell::open) << row;
  for (int row = 4; row <= 21; ++row) EXPECT_EQ(state.grid(35, row), cell::open) << row;
}

}  // namespace
}  // namespace morvidan::testing
