#include <gtest/gtest.h>

#include <array>
#include <string>

#include "events/EventRig.h"
#include "events/Events.h"

namespace morvidan::testing {
namespace {

const std::string blankMessageLine(25, ' ');

void prepareDig(EventRig& rig) { rig.aimAtDeposit(14, 10, 15, 10); }

// Ten thousand digs at scattered clock readings: every event about one in five,
// a fresh price of 500 to 800 each time, the message line blank afterwards.
TEST(SelectEvent, ChoosesEachEventOnceInFive) {
  constexpr int digs = 10000;
  EventRig rig;
  prepareDig(rig);
  // Gold to lose, so that the longest message, the loss, shows up too.
  rig.game.state.goldOunces = 3;
  const GameState fresh = rig.game.state;
  std::array<int, 6> counts{};
  for (int dig = 0; dig < digs; ++dig) {
    rig.game.state = fresh;
    rig.platform.setNow(1000.0 + dig * 7.77);
    ASSERT_EQ(selectEvent(rig.game), std::nullopt);
    const GameState& state = rig.game.state;
    const int event = eventLeft(state, fresh.goldOunces);
    ASSERT_GE(event, 1);
    ASSERT_LE(event, 5);
    ++counts[event];
    ASSERT_GE(state.goldPrice, 500);
    ASSERT_LE(state.goldPrice, 800);
    ASSERT_EQ(rig.messageLine(), blankMessageLine) << "dig " << dig;
  }
  for (int event = 1; event <= 5; ++event) {
    const double share = static_cast<double>(counts[event]) / digs;
    EXPECT_GE(share, 0.185) << "event " << event;
    EXPECT_LE(share, 0.215) << "event " << event;
  }
}

struct EventCase {
  int number;
  const char* message;
};

const EventCase eventCases[] = {
    {1, "ZLATY VALOUN, "},
    {3, "SESUV !!!"},
    {4, "PISKOVEC, SNADNE KOPANI"},
    {5, "SKALA !  DALE TO NEJDE !"},
};

// While an event waits its message stands at row 3, column 2; when the
// event is over the line is blank again.
TEST(SelectEvent, ShowsTheMessageWhileTheEventWaitsThenClearsTheLine) {
  for (const EventCase& eventCase : eventCases) {
    SCOPED_TRACE("event " + std::to_string(eventCase.number));
    const auto start = clockForEvent(eventCase.number, prepareDig);
    ASSERT_TRUE(start);
    EventRig rig(*start);
    prepareDig(rig);
    const std::string message = eventCase.message;
    int watchedWithMessage = 0;
    rig.platform.watch = [&](const Screen& screen) {
      if (screen.rowText(3).substr(1, message.size()) == message) ++watchedWithMessage;
    };
    const float ouncesBefore = rig.game.state.goldOunces;
    EXPECT_EQ(selectEvent(rig.game), std::nullopt);
    rig.platform.watch = nullptr;
    EXPECT_EQ(eventLeft(rig.game.state, ouncesBefore), eventCase.number);
    EXPECT_GT(watchedWithMessage, 0);
    EXPECT_EQ(rig.messageLine(), blankMessageLine);
  }
}

TEST(SelectEvent, SpringLeavesItsWaterAndABlankMessageLine) {
  const auto start = clockForEvent(2, prepareDig);
  ASSERT_TRUE(start);
  EventRig rig(*start);
  prepareDig(rig);
  EXPECT_EQ(selectEvent(rig.game), std::nullopt);
  EXPECT_EQ(rig.game.state.grid(15, 10), cell::water);
  EXPECT_EQ(rig.game.state.grid(14, 10), cell::water);
  EXPECT_EQ(rig.messageLine(), blankMessageLine);
}

// The status lines keep the old gold figure while the star stands; the new
// figure appears only after the star has gone.
TEST(SelectEvent, ShowsTheNuggetsGoldOnlyAfterTheStar) {
  const auto prepare = [](EventRig& rig) {
    prepareDig(rig);
    rig.game.state.goldOunces = 4;
  };
  const auto start = clockForEvent(1, prepare);
  ASSERT_TRUE(start);
  EventRig rig(*start);
  prepare(rig);
  int watchedWithStar = 0;
  std::string goldWithStar;
  rig.platform.watch = [&](const Screen& screen) {
    if (screen.cell(10, 15).glyph != '*') return;
    ++watchedWithStar;
    const std::string gold = screen.rowText(1).substr(0, 15);
    if (goldWithStar.empty()) goldWithStar = gold;
    EXPECT_EQ(gold, goldWithStar);
  };
  EXPECT_EQ(selectEvent(rig.game), std::nullopt);
  rig.platform.watch = nullptr;
  const int total = static_cast<int>(rig.game.state.goldOunces);
  ASSERT_GE(total, 5);
  ASSERT_LE(total, 7);
  ASSERT_GT(watchedWithStar, 0);
  EXPECT_EQ(goldWithStar, "ZLATO:  4  OZS.");
  EXPECT_EQ(rig.console.screen().rowText(1).substr(0, 15), "ZLATO:  " + std::to_string(total) + "  OZS.");
}

// Four more from 9996 is a win: the status display ends the game there and
// the message is never cleared.
TEST(SelectEvent, SandstoneReachingTenThousandEndsTheGameAsAWin) {
  const auto prepare = [](EventRig& rig) {
    prepareDig(rig);
    rig.game.state.money = 9996;
  };
  const auto start = clockForEvent(4, prepare);
  ASSERT_TRUE(start);
  EventRig rig(*start);
  prepare(rig);
  EXPECT_EQ(selectEvent(rig.game), Ending::win);
  EXPECT_EQ(rig.game.state.money, 10000);
  EXPECT_EQ(rig.messageLine(), "PISKOVEC, SNADNE KOPANI  ");
}

TEST(SelectEvent, SandstoneStoppingShortOfTenThousandGoesOn) {
  const auto prepare = [](EventRig& rig) {
    prepareDig(rig);
    rig.game.state.money = 9995;
  };
  const auto start = clockForEvent(4, prepare);
  ASSERT_TRUE(start);
  EventRig rig(*start);
  prepare(rig);
  EXPECT_EQ(selectEvent(rig.game), std::nullopt);
  EXPECT_EQ(rig.game.state.money, 9999);
  EXPECT_EQ(rig.messageLine(), blankMessageLine);
}

}  // namespace
}  // namespace morvidan::testing
