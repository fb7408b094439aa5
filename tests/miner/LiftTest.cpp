/*
 * Rides the lift with scripted keys and checks the cage on the screen together with liftRow,
 * minerInLift and the miner's cell. The miner boards from column 33 on the cage's row, up and down
 * then move the cage, and left lets him out if the cell beside it allows that. Checks handed to
 * play run after its first keys, so the state inside the cage can be seen before the last keys
 * take him out.
 */
#include <gtest/gtest.h>

#include "support/FieldRig.h"

namespace morvidan::testing {
namespace {

// The cage takes columns 34 to 36 of its row, with the miner's glyph 4 or a blank between its
// sides, and one mark above the middle. The blank two rows up shows that no old mark was left
// behind by a ride down. Here glyph takes the row first, whereas setCell, placeMiner and grid take
// the column first.
void expectCage(const FieldRig& rig, int row, bool withMiner) {
  SCOPED_TRACE("cage on row " + std::to_string(row));
  EXPECT_EQ(rig.glyph(row, 34), 8);
  EXPECT_EQ(rig.glyph(row, 35), withMiner ? 4 : ' ');
  EXPECT_EQ(rig.glyph(row, 36), 8);
  EXPECT_EQ(rig.glyph(row - 1, 34), ' ');
  EXPECT_EQ(rig.glyph(row - 1, 35), 8) << "top mark";
  EXPECT_EQ(rig.glyph(row - 1, 36), ' ');
  EXPECT_EQ(rig.glyph(row - 2, 35), ' ');
}

TEST(Lift, StartsOnTheSurfaceWithItsTopMarkOnTheBankRow) {
  FieldRig rig;
  expectCage(rig, 3, false);
  EXPECT_EQ(rig.game.state.liftRow, 3);
}

// From the bank along the surface into the cage, down past row 4 (where
// left keeps him in), out into earth beside the cage, which is charged.
TEST(Lift, WalkFromTheBankRideDownAndStepOutIntoEarth) {
  FieldRig rig;
  // The first arrow only takes him off the bank to (27, 3), so seven are needed to reach column
  // 33.
  const std::vector<std::string> walk(7, keys::right);
  rig.play(walk);
  EXPECT_EQ(rig.game.state.minerCol, 33);
  EXPECT_EQ(rig.game.state.minerRow, 3);
  // Boarding leaves the cage on row 3, the first down takes it to row 4, left and right change
  // nothing there, and the second down takes it to row 5.
  rig.play({keys::right, keys::down, keys::left, keys::right, keys::down},
           [&] {
             expectCage(rig, 5, true);
             EXPECT_TRUE(rig.game.state.minerInLift);
           },
           {keys::left});
  const GameState& state = rig.game.state;
  EXPECT_EQ(state.minerCol, 33);
  EXPECT_EQ(state.minerRow, 5);
  EXPECT_EQ(state.liftRow, 5);
  EXPECT_EQ(state.money, 495);
  // One of the 558 cells is used up and 5 is charged, the same as for a dig on foot.
  EXPECT_EQ(state.cellsLeft, 557);
  EXPECT_EQ(rig.glyph(5, 33), 4);
  EXPECT_EQ(rig.glyph(3, 33), ' ') << "nothing left where he boarded";
  expectCage(rig, 5, false);
}

TEST(Lift, LeftOnTheSurfacePutsTheMinerBackOnRowThreeForFree) {
  FieldRig rig;
  rig.placeMiner(33, 3);
  rig.play({keys::right, keys::left});
  EXPECT_EQ(rig.game.state.minerCol, 33);
  EXPECT_EQ(rig.game.state.minerRow, 3);
  EXPECT_EQ(rig.game.state.money, 500);
}

TEST(Lift, StopsAtTheEndsOfTheShaft) {
  FieldRig rig;
  GameState& state = rig.game.state;
  // Scribbles over the cage and the row below it show that up on row 3 draws it all again.
  rig.console.moveCursor(3, 34);
  rig.console.putText("XXX");
  rig.console.moveCursor(2, 35);
  rig.console.putText("X");
  rig.console.moveCursor(4, 34);
  rig.console.putText("YYY");
  // The cage is already at the top, so liftRow stays 3, yet the whole cage is drawn again and the
  // scribbles vanish.
  stepLift(rig.game, LiftMotion::up);
  EXPECT_EQ(state.liftRow, 3);
  expectCage(rig, 3, false);
  EXPECT_EQ(rig.text(4, 34, 3), "   ") << "the row below the cage is wiped";
  rig.parkLift(22);
  ASSERT_EQ(state.liftRow, 22);
  const auto version = rig.console.screen().version();
  stepLift(rig.game, LiftMotion::down);
  EXPECT_EQ(state.liftRow, 22);
  EXPECT_EQ(rig.console.screen().version(), version) << "down on row 22 draws nothing";
}

TEST(Lift, LeavingRowTwentyTwoUpwardsRestoresTheBorderBelow) {
  FieldRig rig;
  rig.parkLift(22);
  // The X damages the border under the cage. Going up must put back 16, which is both the code in
  // the grid and the glyph shown.
  rig.console.moveCursor(23, 34);
  rig.console.putText("X");
  stepLift(rig.game, LiftMotion::up);
  EXPECT_EQ(rig.game.state.liftRow, 21);
  EXPECT_EQ(rig.glyph(23, 34), 16);
  EXPECT_EQ(rig.game.state.grid(34, 23), 16);
}

TEST(Lift, RightInTheCageDoesNothing) {
  FieldRig rig;
  rig.placeMiner(33, 3);
  // The version is noted inside the cage just before the last right, so an equal one afterwards
  // means that the key drew nothing.
  std::uint64_t version = 0;
  rig.play({keys::right, keys::down, keys::down}, [&] { version = rig.console.screen().version(); },
           {keys::right});
  EXPECT_EQ(rig.game.state.liftRow, 5);
  EXPECT_TRUE(rig.game.state.minerInLift);
  EXPECT_EQ(rig.console.screen().version(), version);
}

// A deposit, rock or water beside the cage keeps him in; he has to move on.
TEST(Lift, CannotStepOutBesideDepositRockOrWater) {
  for (int code : {cell::deposit, cell::rock, cell::water}) {
    FieldRig rig;
    rig.setCell(33, 11, code);
    rig.placeMiner(33, 3);
    std::vector<std::string> ride{keys::right};
    // Eight rows down from row 3 is row 11, level with the cell set above.
    ride.insert(ride.end(), 8, keys::down);
    ride.push_back(keys::left);
    rig.play(ride,
             [&] {
               EXPECT_TRUE(rig.game.state.minerInLift) << code;
               EXPECT_EQ(rig.game.state.liftRow, 11);
               EXPECT_EQ(rig.game.state.grid(33, 11), code);
             },
             {keys::down, keys::left});
    EXPECT_EQ(rig.game.state.minerCol, 33) << code;
    EXPECT_EQ(rig.game.state.minerRow, 12);
    // The refused step on row 11 was free; the 5 went on the earth dug on row 12.
    EXPECT_EQ(rig.game.state.money, 495);
  }
}

TEST(Lift, WaterInTheShaftStopsTheCageOnTheRowAbove) {
  FieldRig rig;
  rig.setCell(34, 8, cell::water);
  rig.placeMiner(33, 3);
  std::vector<std::string> ride{keys::right};
  // Ten presses would reach row 13 in a clear shaft, so the surplus ones also show that pressing
  // on against the water changes nothing.
  ride.insert(ride.end(), 10, keys::down);
  rig.play(ride, [&] {
    EXPECT_EQ(rig.game.state.liftRow, 7);
    expectCage(rig, 7, true);
    EXPECT_EQ(rig.glyph(8, 34), '%');
  });
}

TEST(Lift, WaterOnTheCagesRowBarsTheDoor) {
  FieldRig rig;
  rig.parkLift(10);
  rig.setCell(34, 10, cell::water);
  rig.setCell(33, 10, cell::open);
  rig.placeMiner(33, 10);
  rig.play({keys::right});
  EXPECT_FALSE(rig.game.state.minerInLift);
  EXPECT_EQ(rig.game.state.minerCol, 33);
  EXPECT_EQ(rig.glyph(10, 34), '%');
}

TEST(Lift, CageWaitsEmptyWhereTheMinerLeftIt) {
  FieldRig rig;
  rig.setCell(33, 9, cell::open);
  rig.placeMiner(33, 3);
  // Six downs bring the cage to row 9, where he steps out into an open cell. He then digs down to
  // row 10, and right from there finds no cage, since it has stayed a row above.
  rig.play({keys::right, keys::down, keys::down, keys::down, keys::down, keys::down, keys::down, keys::left, keys::down,
            keys::right});
  EXPECT_EQ(rig.game.state.liftRow, 9);
  EXPECT_FALSE(rig.game.state.minerInLift) << "column 34 of row 10 is no door";
  expectCage(rig, 9, false);
  EXPECT_EQ(rig.game.state.minerRow, 10);
}

TEST(Lift, EscapeDuringARideEndsTheGame) {
  FieldRig rig;
  rig.placeMiner(33, 3);
  // The ride down to row 4 is played, Esc ends the loop from inside the cage, and the last down
  // stays unread.
  rig.platform.typeEach({keys::right, keys::down, keys::escape, keys::down});
  EXPECT_EQ(mainLoop(rig.game), Ending::escape);
  EXPECT_EQ(rig.game.state.liftRow, 4);
  EXPECT_EQ(rig.platform.keysLeft(), 1u);
}

}  // namespace
}  // namespace morvidan::testing
