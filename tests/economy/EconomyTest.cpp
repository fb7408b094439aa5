/*
 * Plays the money side of the game on a prepared field and checks both the state and the printed
 * figures. It covers the status lines, the drawn gold price, the sale of gold on leaving the bank,
 * and the charge for digging. A sale or a charge can end the game, and the report it returns is
 * empty while play goes on. Waiting is measured in units of 0.005 seconds on the test platform's
 * clock.
 */
#include <gtest/gtest.h>

#include "support/FieldRig.h"

namespace morvidan::testing {
namespace {

TEST(ShowStatus, PrintsGoldMoneyAndPriceInTheirPlaces) {
  FieldRig rig;
  EXPECT_EQ(rig.text(1, 1, 15), "ZLATO:  0  OZS.");
  EXPECT_EQ(rig.text(1, 20, 15), "PENIZE  $ 500  ");
  EXPECT_EQ(rig.text(2, 1, 9), "GM $ 600 ");
  EXPECT_EQ(rig.text(2, 20, 9), "BANKA:[\x04]");
}

TEST(ShowStatus, TheBlankAfterTheMoneyCoversALostDigit) {
  FieldRig rig;
  rig.game.state.money = 1000;
  EXPECT_EQ(showStatus(rig.game), std::nullopt);
  EXPECT_EQ(rig.text(1, 20, 16), "PENIZE  $ 1000  ");
  rig.game.state.money = 995;
  EXPECT_EQ(showStatus(rig.game), std::nullopt);
  // Without the blank after the figure the last 0 of 1000 would remain and the amount would read
  // 9950.
  EXPECT_EQ(rig.text(1, 20, 16), "PENIZE  $ 995   ");
}

TEST(DrawGoldPrice, DrawsAWholePriceFrom500To800) {
  int lowest = 1000;
  int highest = 0;
  for (int start = 0; start < 400; ++start) {
    FieldRig rig(100.0 + start * 211.13);
    ASSERT_EQ(drawGoldPrice(rig.game), std::nullopt);
    const float price = rig.game.state.goldPrice;
    // The round trip through int changes a price with a fraction, so equality shows that it is
    // whole.
    ASSERT_EQ(price, static_cast<float>(static_cast<int>(price)));
    lowest = std::min(lowest, static_cast<int>(price));
    highest = std::max(highest, static_cast<int>(price));
    ASSERT_EQ(rig.text(2, 1, 4), "GM $");
  }
  // The ends themselves need not be drawn: 400 draws over 301 prices can miss either one.
  EXPECT_GE(lowest, 500);
  EXPECT_LE(highest, 800);
  EXPECT_LT(lowest, 560) << "the draws spread over the range";
  EXPECT_GT(highest, 740);
}

TEST(SellGold, WithoutGoldSellsNothingAndShowsNothing) {
  FieldRig rig;
  const auto version = rig.console.screen().version();
  EXPECT_EQ(sellGold(rig.game), std::nullopt);
  EXPECT_EQ(rig.game.state.money, 500);
  // An unchanged version shows that nothing was printed, not even the same text again.
  EXPECT_EQ(rig.console.screen().version(), version);
  EXPECT_EQ(rig.platform.waitedSeconds(), 0);
}

TEST(SellGold, LeavingTheBankSellsAllTheGoldWithItsFlash) {
  FieldRig rig;
  rig.game.state.goldOunces = 3;
  rig.game.state.goldPrice = 712;
  rig.turn(keys::down);
  EXPECT_EQ(rig.game.state.money, 500 + 3 * 712);
  EXPECT_EQ(rig.game.state.goldOunces, 0);
  EXPECT_EQ(rig.text(1, 1, 15), "ZLATO:  0  OZS.");
  // 500 + 3 * 712 = 2636, and the figure is on the screen by the end of the same turn.
  EXPECT_EQ(rig.text(1, 20, 15), "PENIZE  $ 2636 ");
  EXPECT_EQ(rig.text(2, 10, 9), std::string(9, ' '));
  EXPECT_EQ(rig.game.state.minerRow, 3);
  EXPECT_EQ(rig.glyph(3, 27), 4);
  // Fourteen flashes of 2 x 20 units, then the turn's own 10.
  EXPECT_NEAR(rig.platform.waitedSeconds(), (14 * 40 + 10) * 0.005, 1e-6);
}

TEST(SellGold, ReachingExactly10000WinsAfterTheAccountFlash) {
  const struct {
    // Two ounces at the rig's price of 600 bring 1200, so 8800 lands exactly on 10000 and 8799
    // falls one short.
    float money;
    bool wins;
  } cases[] = {{8799, false}, {8800, true}, {8801, true}};
  for (const auto& test : cases) {
    FieldRig rig;
    rig.game.state.money = test.money;
    rig.game.state.goldOunces = 2;
    const EndReport ending = sellGold(rig.game);
    EXPECT_EQ(ending.has_value(), test.wins) << test.money;
    // The winning flash adds 10 seconds to the 2.8 of the sale.
    const double flash = test.wins ? 2000 * 0.005 : 0;
    EXPECT_NEAR(rig.platform.waitedSeconds(), 14 * 40 * 0.005 + flash, 1e-6);
    if (test.wins) {
      EXPECT_EQ(ending, Ending::win);
      // The label blinked off last; the figure stands where "KONTO  $" put it.
      EXPECT_EQ(rig.text(1, 20, 15), std::string(8, ' ') + (test.money == 8800 ? " 10000 " : " 10001 "));
    }
  }
}

// One dig with the money before and after it. cellsTaken is 1 when the dig was charged and 0 when
// it was free.
struct ChargeCase {
  int minerRow;
  Direction direction;
  float moneyBefore, moneyAfter;
  int cellsTaken;
  EndReport ending;
};

TEST(ChargeDig, ChargesUnlessPressingAgainstFloorOrCeilingAndTestsTheEnds) {
  // A charged dig costs 5. Row 22 going down and row 5 going up are free, but the ends are still
  // tested there, so 0 is bankrupt without a charge. A win comes before the charge: 10000 stays
  // 10000 and no cell is taken.
  const ChargeCase cases[] = {
      {10, Direction::right, 500, 495, 1, std::nullopt},
      {22, Direction::down, 500, 500, 0, std::nullopt},
      {22, Direction::left, 500, 495, 1, std::nullopt},
      {5, Direction::up, 500, 500, 0, std::nullopt},
      {5, Direction::down, 500, 495, 1, std::nullopt},
      {10, Direction::up, 6, 1, 1, std::nullopt},
      {10, Direction::left, 5, 0, 1, Ending::bankrupt},
      {10, Direction::left, 3, -2, 1, Ending::bankrupt},
      {22, Direction::down, 5, 5, 0, std::nullopt},
      {22, Direction::down, 0, 0, 0, Ending::bankrupt},
      {10, Direction::right, 10000, 10000, 0, Ending::win},
      {22, Direction::down, 12000, 12000, 0, Ending::win},
  };
  for (const auto& test : cases) {
    FieldRig rig;
    GameState& state = rig.game.state;
    state.minerRow = test.minerRow;
    state.minerCol = 10;
    state.direction = test.direction;
    state.money = test.moneyBefore;
    const EndReport ending = chargeDig(rig.game);
    SCOPED_TRACE("row " + std::to_string(test.minerRow) + ", money " + std::to_string(test.moneyBefore));
    EXPECT_EQ(ending, test.ending);
    EXPECT_EQ(state.money, test.moneyAfter);
    // A fresh field starts with 558 cells.
    EXPECT_EQ(state.cellsLeft, 558 - test.cellsTaken);
  }
}

}  // namespace
}  // namespace morvidan::testing
