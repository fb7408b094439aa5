/*
 * Feeds scripted keys to readDirection and to the main loop, and checks which of them are consumed
 * and what they do. An arrow is stored in the game state and nothing is returned, while Esc is
 * returned as an ending; other keys are dropped on the way.
 */
#include <gtest/gtest.h>

#include "support/FieldRig.h"

namespace morvidan::testing {
namespace {

TEST(ReadDirection, TurnsEachArrowIntoItsCode) {
  const struct {
    std::string key;
    Direction direction;
  } cases[] = {{keys::up, Direction::up}, {keys::down, Direction::down}, {keys::left, Direction::left}, {keys::right, Direction::right}};
  for (const auto& test : cases) {
    FieldRig rig;
    rig.platform.type(test.key);
    EXPECT_EQ(readDirection(rig.game), std::nullopt);
    EXPECT_EQ(rig.game.state.direction, test.direction);
    EXPECT_EQ(rig.platform.keysLeft(), 0u);
  }
}

TEST(ReadDirection, DropsEveryOtherKeyUntilAnArrowComes) {
  FieldRig rig;
  // The strings that begin with a zero byte need their length given, because a plain C string
  // would end at that byte and arrive empty.
  rig.platform.typeEach({"x", "7", keys::enter, " ", "H", std::string("\0;", 2), std::string("\0G", 2), keys::left});
  EXPECT_EQ(readDirection(rig.game), std::nullopt);
  EXPECT_EQ(rig.game.state.direction, Direction::left);
  EXPECT_EQ(rig.platform.keysLeft(), 0u);
}

TEST(ReadDirection, EscapeEndsTheGame) {
  FieldRig rig;
  rig.platform.typeEach({"q", keys::escape, keys::up});
  EXPECT_EQ(readDirection(rig.game), Ending::escape);
  // The direction still reads none, so neither the dropped letter nor Esc has stored anything.
  EXPECT_EQ(rig.game.state.direction, Direction::none);
  EXPECT_EQ(rig.platform.keysLeft(), 1u) << "nothing after Esc is read";
}

// Keys typed while the turns pause wait in the buffer and are played one per turn.
TEST(MainLoop, PlaysTypedAheadArrowsInOrder) {
  FieldRig rig;
  for (int column = 10; column <= 14; ++column) rig.setCell(column, 10, cell::open);
  rig.setCell(10, 11, cell::open);
  rig.placeMiner(10, 11);
  // From (10, 11) the arrows lead up to row 10, then through columns 11, 12, 11, 12 and 13; the z
  // takes no step. Once the keys run out the platform throws ScriptEnded, which is how the endless
  // loop is left.
  rig.platform.typeEach({keys::up, "z", keys::right, keys::right, keys::left, keys::right, keys::right});
  EXPECT_THROW(mainLoop(rig.game), ScriptEnded);
  EXPECT_EQ(rig.game.state.minerCol, 13);
  EXPECT_EQ(rig.game.state.minerRow, 10);
  EXPECT_EQ(rig.game.state.money, 500) << "every cell walked was open";
}

}  // namespace
}  // namespace morvidan::testing
