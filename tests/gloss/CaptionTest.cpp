/*
 * Plays pieces of the game on a headless rig and checks the English captions made from its Czech
 * screens. Each screen the platform shows goes to a Captioner, which carries state from one screen
 * to the next, so the screens must reach it in order. captionsWhile gathers the distinct captions
 * of one action, and the parameterised tests search them for a status and a message that match as
 * regular expressions. The last tests cover what spans several screens: flashes, a change of
 * screen and a whole game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "economy/Economy.h"
#include "events/EventRig.h"
#include "game/Flow.h"
#include "game/Program.h"
#include "gloss/Gloss.h"
#include "miner/Miner.h"
#include "scores/Scores.h"
#include "support/ProgramRig.h"

namespace morvidan::testing {
namespace {

// Keys typed one at a time, each when the game waits for it, after a look at
// the screen it waits on.
void typeWhenAsked(HeadlessPlatform& platform, const Screen& screen, std::vector<std::string> keys,
                   const std::function<void(const Screen&)>& look) {
  // The platform calls this at its own waits; waits for a key go through whenIdle below, which has
  // to look at the screen itself.
  platform.watch = look;
  // The closure owns its copy of the keys and its position in them, hence mutable. The screen is
  // held by reference and must outlive the platform's use of the hook. Once the keys are used up
  // it still looks, but types nothing.
  platform.whenIdle = [&screen, look, keys, next = std::size_t{0}](HeadlessPlatform& asked) mutable {
    look(screen);
    if (next < keys.size()) asked.type(keys[next++]);
  };
}

// The captions a player reads while act runs: the screen before it, each
// screen shown at a wait, a pump or a wait for a key, and the screen it leaves.
std::vector<Caption> captionsWhile(EventRig& rig, const std::function<void(EventRig&)>& act,
                                   std::vector<std::string> keys = {}) {
  Captioner captioner;
  std::vector<Caption> seen;
  auto look = [&](const Screen& screen) {
    const Caption& caption = captioner.follow(screen);
    // Only a repeat of the caption just before is dropped, so a caption that returns after another
    // one is listed again and the order of events stays visible.
    if (seen.empty() || seen.back() != caption) seen.push_back(caption);
  };
  // The captioner has to know the starting screen before act changes it, and the platform's hooks
  // do not report that one.
  look(rig.console.screen());
  typeWhenAsked(rig.platform, rig.console.screen(), std::move(keys), look);
  try {
    // A script that ends inside act is no failure here: the captions gathered up to that point are
    // still returned.
    act(rig);
  } catch (const ScriptEnded&) {
  }
  // What act draws after its last wait reaches no hook, so the final screen is looked at by hand.
  look(rig.console.screen());
  return seen;
}

// One bracketed line per caption, printed when an expectation fails.
std::string shown(const std::vector<Caption>& captions) {
  std::string text;
  for (const Caption& caption : captions) text += "[" + caption.status + " | " + caption.message + "]\n";
  return text;
}

// Status and message must match within the same caption, and each pattern must cover its whole
// text. An empty pattern therefore accepts only an empty text, and a pattern that allows more has
// to end in ".*".
bool anyCaption(const std::vector<Caption>& captions, const std::string& status, const std::string& message) {
  const std::regex statusPattern(status);
  const std::regex messagePattern(message);
  for (const Caption& caption : captions) {
    if (std::regex_match(caption.status, statusPattern) && std::regex_match(caption.message, messagePattern))
      return true;
  }
  return false;
}

// The field's top lines as a fresh game shows them, the status and the bank,
// and the lift's cage.
void showField(EventRig& rig) {
  drawBank(rig.game);
  static_cast<void>(showStatus(rig.game));
  stepLift(rig.game, LiftMotion::none);
}

// A rig whose next event is the wanted one (and passes the extra check).
EventRig* riggedFor(int event, const std::function<void(EventRig&)>& prepare, const std::function<bool(EventRig&)>& check,
                    std::unique_ptr<EventRig>& keep) {
  // Tries clock starts 0.37 seconds apart, from 36000 to about 36295.6, until a turn to the left
  // brings the wanted event. That turn uses up the trial rig, so a second one is built from the
  // same start and prepared in the same way, with its turn still to be played. For this to repeat
  // the event, prepare must do the same thing on both rigs.
  for (int step = 0; step < 800; ++step) {
    const double start = 36000.0 + step * 0.37;
    EventRig trial(start);
    prepare(trial);
    // Read after prepare, which may set the gold, and before the turn, which may change it;
    // eventLeft needs the earlier amount.
    const float ouncesBefore = trial.game.state.goldOunces;
    static_cast<void>(endingTurn(trial, keys::left));
    if (eventLeft(trial.game.state, ouncesBefore) != event || !check(trial)) continue;
    keep = std::make_unique<EventRig>(start);
    prepare(*keep);
    // The rig belongs to keep, so the pointer is good only as long as keep holds it. A null result
    // means that no start in the range gave the event.
    return keep.get();
  }
  return nullptr;
}

// The miner at (20, 10) digs left into a deposit at (19, 10).
void besideDeposit(EventRig& rig) {
  showField(rig);
  // Cells are given as column and row here, but the cursor below takes row and column: both mean
  // column 20 of row 10.
  rig.aimAtDeposit(20, 10, 19, 10);
  rig.console.moveCursor(10, 20);
  rig.console.putText("\x04");
}

// Stops after the gold price, so a test that accepts a sentence about the bank or the lift adds it
// or ".*". It has no place for a minus sign, which is why the case with money below nothing spells
// out its own status.
const std::string fieldStatus = "Gold: [0-9]+ oz\\. Money: \\$[0-9]+\\. Gold price: \\$[0-9]+ an oz\\.";

// GoogleTest puts this name into the test's name, so names must be unique within a suite and hold
// only letters and digits.
template <class Case>
std::string nameOf(const ::testing::TestParamInfo<Case>& testCase) {
  return testCase.param.name;
}

struct EventCase {
  const char* name;
  int event;
  int gold;
  int goldAfter;  // -1: any
  std::string message;
};

class EventCaption : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventCaption, TellsTheEventAndWhatItDid) {
  const EventCase& wanted = GetParam();
  auto prepare = [&](EventRig& rig) {
    rig.game.state.goldOunces = static_cast<float>(wanted.gold);
    besideDeposit(rig);
  };
  // The event alone does not settle the outcome, so the gold left after the turn also decides
  // whether a clock start will do.
  auto check = [&](EventRig& rig) {
    return wanted.goldAfter < 0 || rig.game.state.goldOunces == static_cast<float>(wanted.goldAfter);
  };
  std::unique_ptr<EventRig> keep;
  EventRig* rig = riggedFor(wanted.event, prepare, check, keep);
  ASSERT_NE(rig, nullptr);
  // The search has only found the clock start; this is the turn whose captions are judged.
  const std::vector<Caption> seen = captionsWhile(*rig, [](EventRig& r) { playTurn(r, keys::left); });
  EXPECT_TRUE(anyCaption(seen, fieldStatus + ".*", wanted.message)) << shown(seen);
  // The message stands until the next one, after the game has taken its text away.
  EXPECT_TRUE(std::regex_match(seen.back().message, std::regex(wanted.message))) << shown(seen);
  EXPECT_EQ(rig->messageLine(), std::string(25, ' '));
}

// The three landslide rows share event 3. With 2 ounces at the start, goldAfter 0 picks a slide
// that takes the gold and goldAfter 2 one that spares it, and each has its own message.
INSTANTIATE_TEST_SUITE_P(
    Gloss, EventCaption,
    ::testing::Values(EventCase{"nugget", 1, 0, -1, "Gold nugget: [123] oz\\."},
                      EventCase{"spring", 2, 0, -1, "Underground spring: the passages from here down are flooded\\."},
                      EventCase{"landslide", 3, 0, -1, "Landslide! The open passages around you filled with earth\\."},
                      EventCase{"landslideTakingTheGold", 3, 2, 0, "Landslide! You lost your gold\\."},
                      EventCase{"landslideSparingTheGold", 3, 2, 2,
                                "Landslide! The open passages around you filled with earth\\."},
                      EventCase{"sandstone", 4, 0, -1, "Sandstone: easy digging, 4 paid\\."},
                      EventCase{"rock", 5, 0, -1, "Rock: you cannot dig this way\\."}),
    nameOf<EventCase>);

// One screen to be captioned: prepare runs before the captions are gathered and act while they
// are. Status and message are patterns for a whole text, so "" demands that nothing is said. Keys
// may be left out when act waits for none.
struct ScreenCase {
  const char* name;
  std::function<void(EventRig&)> prepare;
  std::function<void(EventRig&)> act;
  std::string status;
  std::string message;
  std::vector<std::string> keys = {};
};

class ScreenCaption : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenCaption, TellsWhatStands) {
  const ScreenCase& wanted = GetParam();
  EventRig rig;
  wanted.prepare(rig);
  const std::vector<Caption> seen = captionsWhile(rig, wanted.act, wanted.keys);
  EXPECT_TRUE(anyCaption(seen, wanted.status, wanted.message)) << shown(seen);
}

// Stands in for act where prepare already leaves the screen to be captioned, and for prepare where
// the rig needs no change.
void nothing(EventRig&) {}

// The lift at row 12 with the miner in it.
void riding(EventRig& rig) {
  // The state comes first because showField draws from it.
  rig.game.state.liftRow = 12;
  rig.game.state.minerInLift = true;
  showField(rig);
}

void takeHighScoreStep(EventRig& rig) { highScoreStep(rig.game); }

// The riding cases differ only in where the water lies: column 34 of row 13 is just below the lift
// at row 12, and column 33 of row 12 is just left of the shaft. The name entry case needs a score
// high enough for the table, while the prompt case uses -5, so that no name is asked for and its
// single key answers the prompt.
INSTANTIATE_TEST_SUITE_P(
    Gloss, ScreenCaption,
    ::testing::Values(
        ScreenCase{"calibrationAtLaunch", [](EventRig& rig) { rig.console.endProgram(); },
                   [](EventRig& rig) { calibrateSpeed(rig.game); }, "Measuring this machine's speed, please wait\\.", ""},
        ScreenCase{"calibrationAtRestart", [](EventRig& rig) { rig.console.setTextScreen(); },
                   [](EventRig& rig) { calibrateSpeed(rig.game); }, "Measuring this machine's speed, please wait\\.", ""},
        ScreenCase{"fieldStatus",
                   [](EventRig& rig) {
                     rig.game.state.goldOunces = 7;
                     rig.game.state.money = 1235;
                     rig.game.state.goldPrice = 777;
                   },
                   showField, "Gold: 7 oz\\. Money: \\$1235\\. Gold price: \\$777 an oz\\. In the bank\\.", ""},
        ScreenCase{"moneyBelowNothing", [](EventRig& rig) { rig.game.state.money = -5; }, showField,
                   "Gold: 0 oz\\. Money: \\$-5\\. Gold price: \\$600 an oz\\. In the bank\\.", ""},
        ScreenCase{"minerOutOfTheBank",
                   [](EventRig& rig) {
                     showField(rig);
                     // Column 27 of row 2 is the place between the brackets of "BANKA:[ ]", where
                     // the miner is drawn while he is in the bank. Blanking it is enough to drop
                     // "In the bank." from the status.
                     rig.console.moveCursor(2, 27);
                     rig.console.putText(" ");
                   },
                   nothing, "Gold: 0 oz\\. Money: \\$500\\. Gold price: \\$600 an oz\\.", ""},
        ScreenCase{"sale",
                   [](EventRig& rig) {
                     showField(rig);
                     rig.game.state.goldOunces = 2;
                   },
                   [](EventRig& rig) { static_cast<void>(sellGold(rig.game)); }, fieldStatus + ".*",
                   "Selling your gold at the bank\\."},
        ScreenCase{"moneyAfterTheSale",
                   [](EventRig& rig) {
                     showField(rig);
                     // Two ounces at the price of 600 on top of the 500 in hand give the 1700 that
                     // both patterns ask for.
                     rig.game.state.goldOunces = 2;
                   },
                   [](EventRig& rig) { static_cast<void>(sellGold(rig.game)); }, ".*Money: \\$1700\\..*",
                   "Gold sold\\. Money: \\$1700\\."},
        ScreenCase{"accountBeforeAWin",
                   [](EventRig& rig) {
                     showField(rig);
                     // Set after the field is drawn, so the amount first appears with the flashing
                     // account. That text takes the place of the money on row 1, which is why the
                     // expected status has no money sentence.
                     rig.game.state.money = 10000;
                   },
                   [](EventRig& rig) { flashAccount(rig.game); }, "Gold: 0 oz\\. Gold price: \\$600 an oz\\. In the bank\\.",
                   "Account: \\$10000\\. You have won!"},
        ScreenCase{"newDeposits",
                   [](EventRig& rig) {
                     showField(rig);
                     rig.console.moveCursor(3, 5);
                     rig.console.putLine("C E K E J  !!!");
                   },
                   nothing, fieldStatus + ".*", "Please wait: new deposits are being hidden\\."},
        ScreenCase{"liftLostToWater",
                   [](EventRig& rig) {
                     rig.game.state.liftRow = 12;
                     // Draws the lift at row 12, below the deposit's row 10, before the flood. The
                     // caption can report a lost lift only if it was on the screen earlier.
                     showField(rig);
                     rig.aimAtDeposit(20, 10, 19, 10);
                   },
                   [](EventRig& rig) { springFlood(rig.game); }, fieldStatus + " In the bank\\. Lift lost to water\\.", ".*"},
        ScreenCase{"waterUnderTheLift", [](EventRig& rig) { rig.setCell(34, 13, cell::water); }, riding,
                   fieldStatus + " In the bank\\. Water under the lift\\.", ""},
        ScreenCase{"waterBarsTheDoor", [](EventRig& rig) { rig.setCell(33, 12, cell::water); }, riding,
                   fieldStatus + " In the bank\\. Water bars the lift's door\\.", ""},
        ScreenCase{"ridingFreely", nothing, riding, fieldStatus + " In the bank\\.", ""},
        ScreenCase{"bankruptcy", showField, [](EventRig& rig) { announceBankruptcy(rig.game); }, "",
                   "You have gone bankrupt\\. Game over\\."},
        ScreenCase{"winAnnouncement", showField, [](EventRig& rig) { announceWin(rig.game); }, "",
                   "You have won! Now you can sell it all to a big company\\."},
        ScreenCase{"nameEntry", [](EventRig& rig) { rig.game.state.money = 30000; }, takeHighScoreStep,
                   "Winners' table\\. Your score: 30000\\.",
                   "Well done! Type your name, Enter to finish, Esc to start again\\.", {"J", keys::enter}},
        ScreenCase{"prompt", [](EventRig& rig) { rig.game.state.money = -5; },
                   [](EventRig& rig) {
                     highScoreStep(rig.game);
                     askPlayAgain(rig.game);
                   },
                   "Winners' table\\. Your score: -5\\.", "Game over\\. Another game\\? A = yes, N = no\\.", {"n"}}),
    nameOf<ScreenCase>);

// Between the flashes of the sale and of the account the caption knows the
// dark half; once the sale is done it does not.
TEST(Gloss, KnowsTheDarkHalfOfAFlash) {
  struct Case {
    const char* name;
    float money;
    std::function<void(EventRig&)> act;
  };
  const Case cases[] = {
      {"sale", 500, [](EventRig& r) { static_cast<void>(sellGold(r.game)); }},
      {"account", 10000, [](EventRig& r) { flashAccount(r.game); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventRig rig;
    showField(rig);
    rig.game.state.goldOunces = 2;
    rig.game.state.money = c.money;
    Captioner captioner;
    int lit = 0;
    int dark = 0;
    // Set after showField, so the plain field is not taken for a dark half: each screen seen here
    // comes from the flashing itself.
    rig.platform.watch = [&](const Screen& screen) {
      captioner.follow(screen);
      // The lit half is recognised by its text: eight dollar signs from column 10 of row 2 for the
      // sale, or KONTO from column 20 of row 1 for the account.
      const bool shown = screen.rowText(2).substr(9, 8) == "$$$$$$$$" || screen.rowText(1).substr(19, 5) == "KONTO";
      EXPECT_NE(captioner.betweenFlashes(), shown);
      ++(shown ? lit : dark);
    };
    c.act(rig);
    // Without these counts the test would pass even if nothing flashed, because the check inside
    // the hook would never run.
    EXPECT_GE(lit, 10);
    EXPECT_GE(dark, 10);
  }
  EventRig rig;
  showField(rig);
  rig.game.state.goldOunces = 2;
  Captioner captioner;
  rig.platform.watch = [&](const Screen& screen) { captioner.follow(screen); };
  static_cast<void>(sellGold(rig.game));
  // The last drawing of the sale may follow its last wait, so the finished screen is handed over
  // before the captioner is asked.
  captioner.follow(rig.console.screen());
  EXPECT_FALSE(captioner.betweenFlashes());
  EXPECT_EQ(captioner.caption().message, "Gold sold. Money: $1700.");
}

// A message goes with its screen: the winners' table does not keep the field's last event.
TEST(Gloss, MessageGoesWithItsScreen) {
  EventRig rig;
  showField(rig);
  const std::vector<Caption> seen = captionsWhile(rig, [](EventRig& r) {
    r.console.moveCursor(3, 2);
    r.console.putText("SESUV !!!");
    // Shows the landslide text to the captioner while it stands; the blanks written next would
    // otherwise replace it unseen.
    r.platform.present(r.console.screen());
    r.console.moveCursor(3, 2);
    r.console.putText("         ");
    // A score too low for the table, so highScoreStep passes without asking for a name and needs
    // no keys.
    r.game.state.money = -5;
    highScoreStep(r.game);
  });
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.back().message, "") << shown(seen);
  EXPECT_EQ(seen.back().status, "Winners' table. Your score: -5.");
}

// A player's name that reads like a message is a name, not the message.
TEST(Gloss, NamesOnTheTableAreNotMessages) {
  EventRig rig;
  rig.console.setTextScreen();
  rig.console.moveCursor(3, 2);
  rig.console.putText("SESUV !!!");
  // describe judges this one screen with no earlier ones, and the text screen alone must keep the
  // words from being read as a landslide.
  EXPECT_EQ(describe(rig.console.screen()), Caption{});
}

// A whole game on the headless platform: a player without Czech reads each step.
TEST(Gloss, WholeGameReadsInOrder) {
  ProgramRig rig;
  Captioner captioner;
  std::vector<std::string> statuses;
  std::vector<std::string> messages;
  auto look = [&](const Screen& screen) {
    const Caption& caption = captioner.follow(screen);
    if (statuses.empty() || statuses.back() != caption.status) statuses.push_back(caption.status);
    if (messages.empty() || messages.back() != caption.message) messages.push_back(caption.message);
  };
  // The first key takes the miner out of the bank, escape ends the game and "n" declines another
  // one. The score stays at the starting 500, and no name is asked for.
  typeWhenAsked(rig.platform, rig.console.screen(), {keys::right, keys::escape, "n"}, look);
  EXPECT_EQ(runProgram(rig.console), 0);
  const std::vector<std::string> wantedStatuses = {
      "Measuring this machine's speed, please wait.",
      "Gold: 0 oz. Money: $500. Gold price: $[0-9]+ an oz. In the bank.",
      "Gold: 0 oz. Money: $500. Gold price: $[0-9]+ an oz.",
      "Winners' table. Your score: 500."};
  // Walks through the statuses and moves on to the next wanted one at each match, so other
  // statuses may come between but the order must hold. The replacement puts a backslash before
  // each dot, dollar sign and question mark, turning "$500." into "\$500\.", while [0-9]+ keeps
  // its meaning as a pattern.
  std::size_t next = 0;
  for (const std::string& status : statuses) {
    if (next < wantedStatuses.size() && std::regex_match(status, std::regex(std::regex_replace(
                                                                 wantedStatuses[next], std::regex("[.$?]"), "\\$&"))))
      ++next;
  }
  // Reaching the end of the list means that each wanted status was found, in order.
  EXPECT_EQ(next, wantedStatuses.size()) << ::testing::PrintToString(statuses);
  EXPECT_EQ(messages.back(), "Game over. Another game? A = yes, N = no.") << ::testing::PrintToString(messages);
}

}  // namespace
}  // namespace morvidan::testing
