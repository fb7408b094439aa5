/*
 * Tries the turn checker from both sides: it must name the rule that a spoiled game breaks, and
 * stay silent while real turns keep the rules. Each of its tests first calls check on a sound
 * scene, which sets what later checks compare with, then changes the game and calls the same
 * checker again. The last test tries the rule for the miner's place by itself, on bare
 * coordinates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "soak/TurnChecker.h"
#include "support/FieldRig.h"

namespace morvidan::soak {
namespace {

using testing::FieldRig;

// A field with one deposit and the miner in the digging area on a cell he
// has just dug.
struct Scene {
  Scene() {
    rig.setCell(10, 10, cell::deposit);
    // The digging area has 31 columns and 18 rows, 558 cells; without the deposit and the miner's
    // cell 556 are left.
    rig.game.state.cellsLeft = 556;
    rig.game.state.digCounter = 1;
    // placeMiner keeps the cell's code, so the grid still holds earth here although cellsLeft no
    // longer counts it.
    rig.placeMiner(20, 12);
  }
  FieldRig rig;
  TurnChecker checker;
};

struct Fault {
  const char* name;
  std::function<void(FieldRig&)> make;
  const char* found;
};

// Where a change would upset a second count, it puts that count right: the added deposit and the
// undrawn rock each take one off cellsLeft, so that the expected rule is the one reported.
TEST(TurnChecker, FindsEachKindOfBrokenRule) {
  const std::vector<Fault> faults = {
      {"earth counted twice", [](FieldRig& r) { r.game.state.cellsLeft -= 1; }, "cellsLeft"},
      {"a deposit nobody counts", [](FieldRig& r) { r.setCell(11, 10, cell::deposit); r.game.state.cellsLeft -= 1; },
       "digCounter"},
      {"a cell opened without a charge", [](FieldRig& r) { r.setCell(25, 15, cell::open); }, "cellsLeft"},
      {"the wall dug away", [](FieldRig& r) { r.setCell(2, 8, cell::open); }, "fixed cell"},
      {"the border changed", [](FieldRig& r) { r.game.state.grid(30, 23) = cell::open; }, "fixed cell"},
      {"earth in the shaft", [](FieldRig& r) { r.setCell(35, 15, cell::earth); }, "shaft"},
      {"money from nowhere", [](FieldRig& r) { r.game.state.money += 7; }, "money"},
      {"a sale without gold", [](FieldRig& r) { r.game.state.money += 600; }, "money"},
      {"a price out of range", [](FieldRig& r) { r.game.state.goldPrice = 801; }, "gold price"},
      {"the miner in the wall", [](FieldRig& r) { r.game.state.minerCol = 2; }, "miner stands"},
      {"the miner on row 4", [](FieldRig& r) { r.game.state.minerRow = 4; }, "miner stands"},
      {"a deposit drawn over earth",
       [](FieldRig& r) {
         // Only the screen changes; the grid still holds earth at this cell.
         r.console.moveCursor(15, 15);
         r.console.putText(".");
       },
       "screen"},
      {"rock left undrawn", [](FieldRig& r) { r.game.state.grid(16, 15) = cell::rock; r.game.state.cellsLeft -= 1; },
       "screen"},
      {"a trapped error during play",
       [](FieldRig& r) {
         r.console.trap().arm([] {});
         r.console.trap().guard([] { raise(ErrorCode::deviceIOError, "test"); });
       },
       "error trap"},
  };
  for (const auto& fault : faults) {
    // A new scene and checker for each fault keep one fault from showing up in the next.
    Scene scene;
    ASSERT_EQ(scene.checker.check(scene.rig.game, ""), std::nullopt) << fault.name;
    fault.make(scene.rig);
    const auto found = scene.checker.check(scene.rig.game, "");
    ASSERT_TRUE(found.has_value()) << fault.name;
    EXPECT_NE(found->find(fault.found), std::string::npos) << fault.name << ": " << *found;
  }
}

TEST(TurnChecker, AcceptsTurnsThatKeepTheRules) {
  Scene scene;
  FieldRig& rig = scene.rig;
  ASSERT_EQ(scene.checker.check(rig.game, ""), std::nullopt);
  for (const auto& key : {keys::left, keys::left, keys::down, keys::up, keys::right, keys::right, keys::up}) {
    rig.turn(key);
    ASSERT_EQ(scene.checker.check(rig.game, key), std::nullopt) << "after scan code " << static_cast<int>(key[1]);
  }
  // The cells dug are (19,12), (18,12), (18,13) and (20,11), at 5 dollars each; the three steps
  // back over open cells are free, so 480 remain.
  EXPECT_EQ(rig.game.state.money, 500 - 5 * 4) << "four cells dug";
}

// A landslide leaves the miner on its deposit; a step against the floor digs
// that deposit again and counts it off a second time.
TEST(TurnChecker, CountsADepositDugTwice) {
  Scene scene;
  FieldRig& rig = scene.rig;
  rig.placeMiner(20, 22);
  // The miner was moved off this cell without a step that would have opened it.
  rig.setCell(20, 12, cell::open);
  rig.setCell(20, 22, cell::deposit);
  // 558 less two deposits and one open cell.
  rig.game.state.cellsLeft = 555;
  ASSERT_EQ(scene.checker.check(rig.game, ""), std::nullopt);
  // Row 22 is the last, so he stays on the deposit: digCounter drops from 1 to 0 and a new batch
  // sets it to 35, with the deposit at (10,10) still hidden.
  rig.turn(keys::down);
  EXPECT_EQ(rig.game.state.digCounter, 35) << "the second dig used up the batch";
  EXPECT_EQ(scene.checker.check(rig.game, keys::down), std::nullopt);
}

TEST(MinerPlace, AllowsOnlyThePlacesHeCanReach) {
  struct Place {
    int column, row;
    bool allowed;
  };
  // Column first, then row. The pairs test the edges: columns 27 to 33 on row 3, nothing on row 4,
  // columns 3 to 33 and rows 5 to 22 below.
  const std::vector<Place> places = {{27, 2, true},  {26, 2, false}, {27, 3, true},  {33, 3, true},  {26, 3, false},
                                     {34, 3, false}, {20, 4, false}, {3, 5, true},   {33, 22, true}, {2, 10, false},
                                     {34, 10, false}, {20, 23, false}, {37, 10, false}};
  for (const auto& place : places) {
    GameState state;
    state.minerCol = place.column;
    state.minerRow = place.row;
    EXPECT_EQ(minerPlaceAllowed(state), place.allowed) << place.column << "," << place.row;
  }
}

}  // namespace
}  // namespace morvidan::soak
