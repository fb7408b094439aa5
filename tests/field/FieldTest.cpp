/*
 * Checks the mine field in two stages: the fixed layout that prepareField builds, cell by cell and
 * glyph by glyph, and then the random rock and deposits laid over it. GeneratedField places rock
 * before deposits and keeps the count in between, so that a test can balance the cells. The random
 * tests repeat over 150 clock starts, because the clock decides the draws, and reuse freshCode to
 * show that cells outside the random parts keep their fixed codes.
 */
#include <gtest/gtest.h>

#include "support/FieldRig.h"
#include "support/Rig.h"

namespace morvidan::testing {
namespace {

// The code every cell must hold right after the fixed field is built.
int freshCode(int column, int row) {
  // The row ranges do not overlap, and whatever no branch claims is earth: (37, 10) enters the
  // second branch, matches neither wall nor shaft, fails the test for row 23 and ends as earth.
  if (row >= 1 && row <= 3 && column >= 1 && column <= 38) return cell::open;
  if (row >= 4 && row <= 22) {
    if (column == 2) return cell::leftWall;
    // This wall shares its code with the random rock, so a test that counts or follows rock has to
    // leave column 39 out.
    if (column == 39) return cell::rock;
    if (column >= 34 && column <= 36) return cell::open;
  }
  if (row == 23 && column >= 2 && column <= 39) return column % 2 == 0 ? cell::borderEven : cell::borderOdd;
  return cell::earth;
}

TEST(PrepareField, SetsEveryCellOfTheFixedLayout) {
  Rig rig;
  rig.console.setGraphicsScreen();
  prepareField(rig.game);
  for (int column = 0; column < Grid::columns; ++column) {
    for (int row = 0; row < Grid::rows; ++row) {
      EXPECT_EQ(rig.game.state.grid(column, row), freshCode(column, row)) << column << "," << row;
    }
  }
}

TEST(PrepareField, DrawsWallsBorderShaftOverTheEarthBox) {
  Rig rig;
  rig.console.setGraphicsScreen();
  prepareField(rig.game);
  const Screen& screen = rig.console.screen();
  for (int row = 4; row <= 22; ++row) {
    EXPECT_EQ(screen.cell(row, 2).glyph, '>');
    EXPECT_EQ(screen.cell(row, 39).glyph, '<');
    for (int column = 34; column <= 36; ++column) {
      EXPECT_EQ(screen.cell(row, column).glyph, ' ');
      EXPECT_FALSE(screen.cell(row, column).boxed) << "the shaft is cut out of the earth";
    }
    // Samples the first, a middle and the last digging column, then the two columns between the
    // shaft and the right wall.
    for (int column : {3, 20, 33, 37, 38}) EXPECT_TRUE(screen.cell(row, column).boxed) << row << "," << column;
  }
  for (int column = 2; column <= 39; ++column) EXPECT_EQ(screen.cell(23, column).glyph, column % 2 == 0 ? 16 : 17);
}

// The field of a whole start-up apart from the calibration and the score
// file, over many clock starts (every draw reseeds from the clock).
struct GeneratedField {
  explicit GeneratedField(double start) : rig(start) {
    placeRockRuns(rig.game);
    // Read before the deposits go in, because they lower cellsLeft as well.
    afterRocks = rig.game.state.cellsLeft;
    placeDeposits(rig.game);
  }
  FieldRig rig;
  int afterRocks = 0;
};

TEST(FieldGeneration, KeepsRockAndDepositsInsideTheDiggingAreaOverManySeeds) {
  for (int seed = 0; seed < 150; ++seed) {
    GeneratedField field(1000.0 + seed * 523.37);
    const GameState& state = field.rig.game.state;
    SCOPED_TRACE(seed);
    int rocks = 0;
    int deposits = 0;
    for (int column = 0; column < Grid::columns; ++column) {
      for (int row = 0; row < Grid::rows; ++row) {
        const int code = state.grid(column, row);
        const bool digging = column >= 3 && column <= 33 && row >= 5 && row <= 22;
        if (code == cell::deposit) {
          ++deposits;
          EXPECT_TRUE(digging) << column << "," << row;
        } else if (code == cell::rock && column != 39) {
          ++rocks;
          EXPECT_TRUE(digging) << column << "," << row;
          EXPECT_EQ(field.rig.glyph(row, column), '#');
        } else {
          // Row 4 and columns 37 and 38 stay earth, like every other cell outside the runs.
          EXPECT_EQ(code, freshCode(column, row)) << column << "," << row;
        }
      }
    }
    EXPECT_EQ(deposits, 35);
    EXPECT_GE(rocks, 7);
    EXPECT_LE(rocks, 115);
    EXPECT_EQ(field.afterRocks, 558 - rocks) << "each rock cell is counted once";
    EXPECT_EQ(state.cellsLeft, field.rig.inDiggingArea(cell::earth));
    // Both bounds follow from the 31 by 18 digging cells: 558 - 115 - 35 = 408 and 558 - 7 - 35 =
    // 516.
    EXPECT_GE(state.cellsLeft, 408);
    EXPECT_LE(state.cellsLeft, 516);
  }
}

// Every rock cell lies on a horizontal stretch of at least 5 or a vertical
// stretch of at least 3 (runs may merge into longer stretches, never shorter).
TEST(FieldGeneration, RockComesInRunsOfAtLeastTheShortestLength) {
  for (int seed = 0; seed < 150; ++seed) {
    GeneratedField field(2000.0 + seed * 311.91);
    const Grid& grid = field.rig.game.state.grid;
    // Counts the cell itself and the rock on both sides of it along one axis: from column 12 of a
    // run over columns 10 to 14 it gets 1 + 2 + 2 = 5. The limits on c end the walk before the
    // walls in columns 2 and 39.
    auto stretch = [&](int column, int row, int columnStep, int rowStep) {
      int length = 1;
      for (int c = column + columnStep, r = row + rowStep; grid(c, r) == cell::rock && c < 39; c += columnStep, r += rowStep) {
        ++length;
      }
      for (int c = column - columnStep, r = row - rowStep; grid(c, r) == cell::rock && c > 2; c -= columnStep, r -= rowStep) {
        ++length;
      }
      return length;
    };
    for (int column = 3; column <= 33; ++column) {
      for (int row = 5; row <= 22; ++row) {
        if (grid(column, row) != cell::rock) continue;
        // One direction is enough, since a cell of a horizontal run may have no rock above or
        // below it.
        EXPECT_TRUE(stretch(column, row, 1, 0) >= 5 || stretch(column, row, 0, 1) >= 3)
            << "seed " << seed << " at " << column << "," << row;
      }
    }
  }
}

}  // namespace
}  // namespace morvidan::testing
