#include <gtest/gtest.h>

#include <vector>

#include "game/Flow.h"
#include "scores/Scores.h"
#include "support/ProgramRig.h"
#include "support/Rig.h"

namespace morvidan::testing {
namespace {

const std::string prompt = "KONEC HRY     Dalsi hra   (A/N): ";

TEST(AskPlayAgain, IgnoresEveryKeyButTheFourAnswers) {
  const struct {
    std::string key;
    Answer answer;
  } cases[] = {{"a", Answer::playAgain}, {"A", Answer::playAgain}, {"n", Answer::quit}, {"N", Answer::quit}};
  for (const auto& test : cases) {
    Rig rig;
    rig.console.setTextScreen();
    rig.platform.typeEach({"x", keys::enter, keys::up, std::string("\0;", 2), "y", " ", test.key, "n"});
    EXPECT_EQ(askPlayAgain(rig.game), test.answer) << test.key;
    EXPECT_EQ(rig.platform.keysLeft(), 1u);
    EXPECT_EQ(rig.console.screen().rowText(23), prompt + std::string(40 - prompt.size(), ' ')) << "nothing is echoed";
  }
}

// Every end goes through the high-score step to the prompt; a win shows its
// announcement first and a bankruptcy its message, on the game's screen.
TEST(FinishGame, WinAndBankruptcyShowThemselvesBeforeTheScores) {
  for (Ending how : {Ending::win, Ending::escape, Ending::bankrupt}) {
    ProgramRig rig;
    Game game{rig.console, {}};
    game.state.delayFactor = 1000;
    game.state.money = 10000;
    rig.console.setGraphicsScreen();
    bool announced = false;
    bool broke = false;
    rig.platform.watch = [&](const Screen& screen) {
      announced = announced || (screen.mode() == ScreenMode::graphics && screen.rowText(3).rfind("VYHRAL JSI !!!", 0) == 0);
      broke = broke || (screen.mode() == ScreenMode::graphics && screen.rowText(1).rfind("ZBANKROTOVAL JSI  !!!", 0) == 0);
    };
    rig.platform.whenIdle = [&](HeadlessPlatform& platform) {
      EXPECT_EQ(rig.console.screen().mode(), ScreenMode::text);
      platform.type(rig.rowStartsWith(23, prompt) ? "n" : keys::enter);
    };
    EXPECT_EQ(finishGame(game, how), Answer::quit);
    EXPECT_EQ(announced, how == Ending::win) << static_cast<int>(how);
    EXPECT_EQ(broke, how == Ending::bankrupt) << static_cast<int>(how);
    EXPECT_TRUE(rig.rowStartsWith(23, prompt));
  }
}

// What a player sees at each point the game waits for a key, and the keys
// typed there. The script runs the whole program from launch.
struct Session {
  explicit Session(double startSeconds = 36000.0) : rig(startSeconds) {}
  ProgramRig rig;
  // One list of keys for each time play waits with no key left.
  std::vector<std::vector<std::string>> moves;
  // The answer at each prompt: "a" or "n".
  std::vector<std::string> answers;
  std::function<void(int wait)> inPlay;
  std::function<void(int prompt)> atPrompt;
  int waits = 0;
  int prompts = 0;

  int run() {
    rig.platform.whenIdle = [this](HeadlessPlatform& platform) { respond(platform); };
    return runProgram(rig.console);
  }

  void respond(HeadlessPlatform& platform) {
    if (rig.console.screen().mode() == ScreenMode::graphics) {
      if (inPlay) inPlay(waits);
      for (const auto& key : moves.at(waits)) platform.type(key);
      ++waits;
    } else if (rig.rowStartsWith(23, prompt)) {
      if (atPrompt) atPrompt(prompts);
      platform.typeEach({"x", keys::enter, keys::left});
      platform.type(answers.at(prompts++));
    } else if (rig.rowStartsWith(23, "Gratuluji")) {
      platform.type(keys::enter);
    }
  }
};

// The start of play as the player sees it: miner in the bank, the lift on
// row 3, the start money, no gold, a price, and 35 deposits in the field.
void expectFreshStart(const ProgramRig& rig) {
  EXPECT_TRUE(rig.rowStartsWith(1, "ZLATO:  0  OZS.    PENIZE  $ 500 "));
  EXPECT_TRUE(rig.rowStartsWith(2, "GM $ "));
  const int price = std::stoi(rig.row(2).substr(5, 3));
  EXPECT_GE(price, 500);
  EXPECT_LE(price, 800);
  EXPECT_EQ(rig.row(2).substr(19, 9), "BANKA:[\x04]");
  EXPECT_EQ(rig.row(3).substr(33, 3), "\x08 \x08");
  EXPECT_EQ(rig.row(2).substr(33, 3), " \x08 ");
  EXPECT_EQ(rig.countGlyph('.', 5, 22, 3, 33), 35);
  EXPECT_EQ(rig.countGlyph('.', 4, 23, 1, 40), 35) << "no deposit outside the digging area";
  EXPECT_EQ(rig.row(3).substr(4, 14), std::string(14, ' ')) << "the wait message is gone";
}

TEST(Program, EscapeAtTheFirstTurnGoesToTheScoresAndNEndsTheProgram) {
  Session session;
  session.moves = {{keys::escape}};
  session.answers = {"N"};
  session.inPlay = [&](int) { expectFreshStart(session.rig); };
  session.atPrompt = [&](int) {
    EXPECT_EQ(session.rig.console.screen().mode(), ScreenMode::text);
    EXPECT_EQ(session.rig.console.cursorRow(), 23);
    EXPECT_EQ(session.rig.console.cursorColumn(), static_cast<int>(prompt.size()) + 1);
  };
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.waits, 1);
  EXPECT_EQ(session.rig.console.screen().mode(), ScreenMode::startUp);
  EXPECT_EQ(session.rig.platform.keysLeft(), 0u) << "the ignored keys were read at the prompt";
  EXPECT_EQ(session.rig.platform.memoryFiles().files.count(scoreFileName), 1u) << "a missing file is created";
}

// The first game digs a passage on row 10 beside the shaft; after "a" the
// calibration runs again on the text screen and the new game starts from
// nothing: none of the first game's cells or figures survive, and the same
// passage is dug (and paid for) again.
TEST(Program, RestartStartsAFreshGameFromTheCalibration) {
  Session session(36001.37);
  std::vector<std::string> dig(8, keys::right);
  dig.insert(dig.end(), 7, keys::down);
  dig.insert(dig.end(), {keys::left, keys::left, keys::left});
  session.moves = {dig, {keys::escape}, dig, {keys::escape}};
  session.answers = {"a", "n"};
  std::vector<std::string> calibrationRows;
  session.rig.platform.watch = [&](const Screen& screen) {
    if (screen.mode() == ScreenMode::text && calibrationRows.empty()) calibrationRows = {screen.rowText(12), screen.rowText(13)};
  };
  const Screen& screen = session.rig.console.screen();
  session.inPlay = [&](int wait) {
    if (wait % 2 == 1) {
      // Digging the same cells costs again: the old passage is earth once more.
      EXPECT_TRUE(session.rig.rowStartsWith(1, "ZLATO:  0  OZS.    PENIZE  $ 485 "));
      EXPECT_EQ(session.rig.row(10).substr(30, 6), "\x04  \x08 \x08");
      return;
    }
    expectFreshStart(session.rig);
    for (int column = 31; column <= 33; ++column) {
      ASSERT_TRUE(screen.cell(10, column).boxed) << "this clock start puts earth at column " << column;
    }
    EXPECT_EQ(session.rig.row(10).substr(33, 3), "   ") << "no cage on row 10";
  };
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.waits, 4);
  ASSERT_EQ(calibrationRows.size(), 2u) << "the calibration ran again on the text screen";
  EXPECT_EQ(calibrationRows[1].substr(0, 20), "CEKEJ - INICIALIZACE");
  EXPECT_EQ(calibrationRows[0].find("CEKEJ"), std::string::npos);
}

// A second failure of the file while the first is being mended is not
// trapped: the program shows it and ends with a failure status.
TEST(Program, AnUntrappedRunTimeErrorEndsTheProgramWithStatusOne) {
  Session session;
  session.rig.platform.memoryFiles().failOperation(2, ErrorCode::diskFull);
  bool sawFatal = false;
  session.rig.platform.whenIdle = [&](HeadlessPlatform& platform) {
    for (int row = 1; row <= 25; ++row) sawFatal = sawFatal || session.rig.row(row).find("Hit any key") != std::string::npos;
    platform.type("x");
  };
  EXPECT_EQ(runProgram(session.rig.console), 1);
  EXPECT_TRUE(sawFatal);
  EXPECT_EQ(session.rig.console.screen().mode(), ScreenMode::startUp);
}

}  // namespace
}  // namespace morvidan::testing
