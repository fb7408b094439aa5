#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "events/EventRig.h"
#include "events/Events.h"

namespace morvidan::testing {
namespace {

using Pair = std::pair<int, int>;
const std::set<Pair> acceptedPairs{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1}};

// Dug passages, water, earth, deposits and rock mixed over the whole field,
// row 4 and the columns beyond the shaft left as earth as in a real game.
void layMixedField(EventRig& rig) {
  constexpr int mix[] = {cell::open, cell::water, cell::earth, cell::deposit, cell::rock, cell::open, cell::earth};
  for (int row = 5; row <= 22; ++row) {
    for (int column = 3; column <= 33; ++column) rig.setCell(column, row, mix[(column * 5 + row * 3) % 7]);
  }
  rig.setCell(35, 12, cell::water);
}

struct Snapshot {
  Grid grid;
  std::map<Pair, CellImage> images;
};

Snapshot take(const EventRig& rig) {
  Snapshot snapshot{rig.game.state.grid, {}};
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) snapshot.images[{column, row}] = imageAt(rig.console.screen(), row, column);
  }
  return snapshot;
}

struct SlideCase {
  const char* where;
  int minerCol, minerRow, targetCol, targetRow;
};

const SlideCase slideCases[] = {
    {"middle", 22, 14, 23, 14},       {"left edge", 4, 10, 3, 10},    {"right edge by the shaft", 32, 15, 33, 15},
    {"below row 4", 20, 6, 20, 5},    {"bottom row", 25, 21, 25, 22}, {"bottom left corner", 4, 22, 3, 22},
    {"top right corner", 33, 6, 33, 5}, {"restricted columns", 12, 12, 12, 11},
};

// Every cell of the rectangle around the miner inside columns 3 to 33 and
// rows 4 to 22 is refilled (open, water) or repainted (earth); deposits, rock
// and every cell outside stay exactly as they were, on the grid and on screen.
TEST(Landslide, RefillsTheClippedRectangleAndNothingElse) {
  for (const SlideCase& slideCase : slideCases) {
    for (int run = 0; run < 30; ++run) {
      SCOPED_TRACE(std::string(slideCase.where) + ", run " + std::to_string(run));
      EventRig rig(40000.0 + run * 1.13);
      layMixedField(rig);
      rig.aimAtDeposit(slideCase.minerCol, slideCase.minerRow, slideCase.targetCol, slideCase.targetRow);
      const Snapshot before = take(rig);
      const int cellsLeftBefore = rig.game.state.cellsLeft;
      rig.atMessageLine();
      const Reach reach = landslide(rig.game);

      const GameState& state = rig.game.state;
      ASSERT_EQ(state.minerCol, slideCase.targetCol);
      ASSERT_EQ(state.minerRow, slideCase.targetRow);
      const Screen& screen = rig.console.screen();
      int refilled = 0;
      for (int row = 0; row < Grid::rows; ++row) {
        for (int column = 0; column < Grid::columns; ++column) {
          const int old = before.grid(column, row);
          const int now = state.grid(column, row);
          const bool centre = column == state.targetCol && row == state.targetRow;
          const bool inSlide = std::abs(column - state.targetCol) <= reach.columns &&
                               std::abs(row - state.targetRow) <= reach.rows && column >= 3 && column <= 33 &&
                               row >= 4 && row <= 22 && !centre;
          const bool onScreen = row >= 1 && row <= 25 && column >= 1 && column <= 40 && row != 3;
          if (inSlide && old != cell::deposit && old != cell::rock) {
            EXPECT_EQ(now, cell::earth) << column << "," << row;
            EXPECT_TRUE(solidEarth(screen, row, column)) << column << "," << row;
            if (old != cell::earth) ++refilled;
          } else if (!centre) {
            EXPECT_EQ(now, old) << column << "," << row;
            if (onScreen) {
              EXPECT_EQ(imageAt(screen, row, column), before.images.at({column, row})) << column << "," << row;
            }
          }
        }
      }
      EXPECT_EQ(state.cellsLeft, cellsLeftBefore + refilled);
      // The deposit under the miner keeps its code; its dot is gone and it is not painted.
      EXPECT_EQ(state.grid(state.targetCol, state.targetRow), cell::deposit);
      EXPECT_EQ(screen.cell(state.targetRow, state.targetCol).glyph, ' ');
      EXPECT_FALSE(solidEarth(screen, state.targetRow, state.targetCol));
      // The passage he came through is closed behind him, every time.
      EXPECT_EQ(state.grid(slideCase.minerCol, slideCase.minerRow), cell::earth);
      EXPECT_TRUE(solidEarth(screen, slideCase.minerRow, slideCase.minerCol));
    }
  }
}

TEST(Landslide, TurnsWaterIntoEarthNotIntoOpenCells) {
  EventRig rig;
  rig.aimAtDeposit(15, 15, 16, 15);
  for (int column = 15; column <= 17; ++column) {
    rig.setCell(column, 14, cell::water);
    rig.setCell(column, 16, cell::water);
  }
  rig.setCell(17, 15, cell::water);
  const int cellsLeftBefore = rig.game.state.cellsLeft;
  rig.atMessageLine();
  landslide(rig.game);
  for (const auto& [column, row] : std::set<Pair>{{15, 14}, {16, 14}, {17, 14}, {15, 16}, {16, 16}, {17, 16}, {17, 15}}) {
    EXPECT_EQ(rig.game.state.grid(column, row), cell::earth) << column << "," << row;
    EXPECT_TRUE(solidEarth(rig.console.screen(), row, column)) << column << "," << row;
  }
  // Seven flooded cells and the open one he left, all inside the smallest slide.
  EXPECT_EQ(rig.game.state.cellsLeft, cellsLeftBefore + 8);
}

struct ReachCase {
  int column, row;
  std::set<int> heights;
};

// Column 6 and column 20 lie just outside the restricted columns; row 10 is never restricted.
const ReachCase reachCases[] = {
    {15, 9, {1}},        {15, 11, {1}},       {7, 9, {1}},         {19, 11, {1}},       {7, 8, {1, 2}},
    {19, 12, {1, 2}},    {12, 8, {1, 2}},     {12, 12, {1, 2}},    {15, 10, {1, 2, 3}}, {6, 9, {1, 2, 3}},
    {20, 11, {1, 2, 3}}, {15, 7, {1, 2, 3}},  {15, 13, {1, 2, 3}}, {25, 16, {1, 2, 3}}, {4, 20, {1, 2, 3}},
};

// Drawn pairs, both values drawn again until the pair passes: only the six
// accepted pairs, the heights the miner's place allows, every allowed pair
// turning up, and all of them about equally often.
TEST(Landslide, DrawsOnlyTheAcceptedReachPairs) {
  constexpr int runs = 1200;
  for (const ReachCase& reachCase : reachCases) {
    SCOPED_TRACE("miner at column " + std::to_string(reachCase.column) + ", row " + std::to_string(reachCase.row));
    EventRig rig;
    std::map<Pair, int> seen;
    for (int run = 0; run < runs; ++run) {
      rig.platform.setNow(30000.0 + run * 2.71);
      rig.aimAtDeposit(reachCase.column - 1, reachCase.row, reachCase.column, reachCase.row);
      rig.atMessageLine();
      const Reach reach = landslide(rig.game);
      ++seen[{reach.columns, reach.rows}];
    }
    std::set<Pair> allowed;
    for (const Pair& pair : acceptedPairs) {
      if (reachCase.heights.count(pair.second)) allowed.insert(pair);
    }
    for (const auto& [pair, count] : seen) {
      EXPECT_TRUE(allowed.count(pair)) << pair.first << "," << pair.second;
    }
    for (const Pair& pair : allowed) {
      const double share = static_cast<double>(seen[pair]) / runs;
      const double expected = 1.0 / static_cast<double>(allowed.size());
      EXPECT_NEAR(share, expected, 0.05) << pair.first << "," << pair.second;
    }
  }
}

// The chance of a loss is the last draw of the slide, 1 to 10, read back
// from the generator: a 1 or a 2 takes all the gold, anything else none.
int lastDrawOfTen(EventRig& rig) {
  const double unit = rig.console.random().state() / 16777216.0;
  return 1 + static_cast<int>(unit * 10);
}

TEST(Landslide, LosesAllGoldOnADrawOfOneOrTwo) {
  int losses = 0;
  int kept = 0;
  for (int run = 0; run < 1000; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    EventRig rig(20000.0 + run * 1.7);
    rig.aimAtDeposit(22, 14, 23, 14);
    rig.game.state.goldOunces = 7;
    rig.atMessageLine();
    landslide(rig.game);
    if (lastDrawOfTen(rig) < 3) {
      ++losses;
      EXPECT_EQ(rig.game.state.goldOunces, 0);
      EXPECT_EQ(rig.messageLine(), "ZTRATIL JSI SVOJE ZLATO !");
    } else {
      ++kept;
      EXPECT_EQ(rig.game.state.goldOunces, 7);
      EXPECT_EQ(rig.messageLine(), "SESUV !!!                ");
    }
  }
  EXPECT_GT(losses, 100);
  EXPECT_GT(kept, 500);
}

TEST(Landslide, NeverShowsTheLossWithoutGold) {
  int losingDraws = 0;
  for (int run = 0; run < 300; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    EventRig rig(20000.0 + run * 1.7);
    rig.aimAtDeposit(22, 14, 23, 14);
    rig.atMessageLine();
    landslide(rig.game);
    losingDraws += lastDrawOfTen(rig) < 3 ? 1 : 0;
    EXPECT_EQ(rig.messageLine(), "SESUV !!!                ");
    EXPECT_EQ(rig.game.state.goldOunces, 0);
  }
  EXPECT_GT(losingDraws, 0);
}

}  // namespace
}  // namespace morvidan::testing
