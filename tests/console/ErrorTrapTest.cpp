/*
 * Checks how run-time errors travel: through ErrorTrap, through a program restart and into the
 * fatal error message. An armed trap hands a RuntimeError from a guarded body to its handler and
 * sets a handling flag; once that flag is set, later errors pass through, even after the trap is
 * disarmed and armed again. The Restart tests show which state a restart clears. The FatalError
 * tests look at the screen during the wait for a key, because the screen mode has changed by the
 * time fatalError returns.
 */
#include <string>
#include <vector>

#include "console/ConsoleFixture.h"

namespace morvidan::testing {
namespace {

void failIllegally() { raise(ErrorCode::illegalFunctionCall, "moveCursor"); }

// Not a RuntimeError, so the trap has to let it pass.
struct Abandoned {};

TEST(ErrorTrap, AnUnarmedTrapLetsTheErrorThrough) {
  ErrorTrap trap;
  EXPECT_THROW(trap.guard(failIllegally), RuntimeError);
  EXPECT_FALSE(trap.handling());
}

TEST(ErrorTrap, TheFirstErrorGoesToTheHandlerAndTheBodysEffectsRemain) {
  ErrorTrap trap;
  int handled = 0;
  int stepsDone = 0;
  trap.arm([&] { ++handled; });
  trap.guard([&] {
    ++stepsDone;
    // The raise leaves the body here, so the second increment is not reached and stepsDone stays
    // 1. guard itself returns normally, and what the body did before the error is kept.
    failIllegally();
    ++stepsDone;
  });
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(stepsDone, 1);
  EXPECT_TRUE(trap.handling());
}

TEST(ErrorTrap, ABodyWithoutAnErrorNeverCallsTheHandler) {
  ErrorTrap trap;
  int handled = 0;
  trap.arm([&] { ++handled; });
  trap.guard([] {});
  EXPECT_EQ(handled, 0);
  EXPECT_FALSE(trap.handling());
}

TEST(ErrorTrap, OnlyTheFirstErrorOfARunIsTakenAlsoAcrossARestart) {
  ErrorTrap trap;
  int handled = 0;
  trap.arm([&] { ++handled; });
  trap.guard(failIllegally);
  // The handler has returned by now, but the handling flag is still set, and it is the flag that
  // decides: the second error comes out of guard instead of reaching the handler.
  EXPECT_THROW(trap.guard(failIllegally), RuntimeError) << "the same armed trap";
  trap.disarm();
  trap.arm([&] { ++handled; });
  EXPECT_TRUE(trap.armed());
  EXPECT_TRUE(trap.handling());
  EXPECT_THROW(trap.guard(failIllegally), RuntimeError) << "armed again after the restart";
  EXPECT_EQ(handled, 1);
}

TEST(ErrorTrap, AnErrorInTheHandlerItselfEndsTheProgram) {
  ErrorTrap trap;
  trap.arm([] { raise(ErrorCode::diskFull, "closeFile"); });
  try {
    // Two errors occur here: the body's illegal call starts the handler, whose own disk error then
    // leaves guard in its place. The flag stays set, so the handler is not entered again.
    trap.guard(failIllegally);
    FAIL() << "the handler's error must come out";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::diskFull);
  }
  EXPECT_TRUE(trap.handling());
}

TEST(ErrorTrap, AHandlerMayDisarmTheTrapWhileItRuns) {
  ErrorTrap trap;
  std::vector<std::string> calls;
  std::string note = "restarting";
  // The note is captured by copy and read after disarm, so the running handler's captures must
  // outlive the disarming. If disarm destroyed the callable that is being executed, push_back
  // would read a dead string.
  trap.arm([&trap, &calls, note] {
    trap.disarm();
    calls.push_back(note);
  });
  trap.guard(failIllegally);
  EXPECT_EQ(calls, std::vector<std::string>{"restarting"});
  EXPECT_FALSE(trap.armed());
}

TEST(ErrorTrap, OtherExceptionsPassWithoutUsingTheTrap) {
  ErrorTrap trap;
  int handled = 0;
  trap.arm([&] { ++handled; });
  EXPECT_THROW(trap.guard([] { throw Abandoned{}; }), Abandoned);
  EXPECT_FALSE(trap.handling());
  // The foreign exception left the handling flag clear, so the trap still has its one use for this
  // error.
  trap.guard(failIllegally);
  EXPECT_EQ(handled, 1);
}

TEST(RuntimeErrors, CarryThePlayersTexts) {
  struct Case {
    ErrorCode code;
    const char* text;
  };
  for (Case error : {Case{ErrorCode::illegalFunctionCall, "Illegal function call"},
                     Case{ErrorCode::fileNotFound, "File not found"},
                     Case{ErrorCode::fileAlreadyOpen, "File already open"},
                     Case{ErrorCode::deviceIOError, "Device I/O error"}, Case{ErrorCode::diskFull, "Disk full"},
                     Case{ErrorCode::inputPastEndOfFile, "Input past end of file"},
                     Case{ErrorCode::tooManyFiles, "Too many files"},
                     Case{ErrorCode::permissionDenied, "Permission denied"},
                     Case{ErrorCode::diskNotReady, "Disk not ready"},
                     Case{ErrorCode::diskMediaError, "Disk-media error"},
                     Case{ErrorCode::pathFileAccessError, "Path/File access error"},
                     Case{ErrorCode::pathNotFound, "Path not found"}, Case{ErrorCode::outOfMemory, "Out of memory"},
                     Case{ErrorCode::outOfStringSpace, "Out of string space"}}) {
    EXPECT_EQ(errorText(error.code), error.text);
    // The place travels apart from the text: expectRaises compares what() with the bare text and
    // place() with the name given here.
    expectRaises([&] { raise(error.code, "readField"); }, error.code, "readField");
  }
}

using Restart = ConsoleFixture;

TEST_F(Restart, ClosesTheFileAndForgetsTheHandlerButNotTheHandlingFlag) {
  int handled = 0;
  console.trap().arm([&] { ++handled; });
  console.trap().guard(failIllegally);
  console.file().openForWriting("MORVIDAN.SCR");
  console.file().writeRecord("A", "B");
  console.restartProgram();
  EXPECT_FALSE(console.file().isOpen());
  // The restart closes the file in the regular way, so the record written before it is saved under
  // its name and not lost.
  EXPECT_EQ(platform.memoryFiles().files.at("MORVIDAN.SCR"), "\"A\",\"B\"\r\n");
  EXPECT_FALSE(console.trap().armed());
  EXPECT_TRUE(console.trap().handling());
}

TEST_F(Restart, AFileThatFailsToCloseDoesNotStopTheRestart) {
  console.file().openForWriting("MORVIDAN.SCR");
  // Operations are counted from this call, so the first step of closing the file fails. The
  // restart has to swallow that error and still leave the file closed.
  platform.memoryFiles().failOperation(1, ErrorCode::diskFull);
  console.restartProgram();
  EXPECT_FALSE(console.file().isOpen());
}

// Records what the player sees while fatalError waits for a key. The idle callback copies the
// screen's rows and then types a key, which lets the wait end. Rows are appended at each wait, so
// a test that calls fatalError more than once must clear the list first, or rowAtTheKeyWait reads
// the earliest screen.
class FatalError : public ConsoleFixture {
 protected:
  std::vector<std::string> rowsAtTheKeyWait;
  int keyWaits = 0;

  void SetUp() override {
    platform.whenIdle = [this](HeadlessPlatform& idle) {
      ++keyWaits;
      for (int row = 1; row <= Screen::rows; ++row) rowsAtTheKeyWait.push_back(screen().rowText(row));
      idle.type("k");
    };
  }
  std::string rowAtTheKeyWait(int row) const { return rowsAtTheKeyWait.at(row - 1); }
};

TEST_F(FatalError, ShowsTheTextAndPlaceThenWaitsForAFreshKey) {
  console.setGraphicsScreen();
  console.moveCursor(5, 3);
  console.putText("xy");
  // Both keys are already queued when the error comes. fatalError must drop them: if one of them
  // ended the wait, the idle callback would not run and keyWaits would stay 0.
  platform.typeEach({"a", keys::up});
  EXPECT_EQ(console.failure(), "");
  console.fatalError(RuntimeError(ErrorCode::inputPastEndOfFile, "readField"));
  EXPECT_EQ(console.failure(), "Input past end of file in readField");
  ASSERT_EQ(keyWaits, 1) << "the keys typed before the message do not count";
  // The cursor stood behind "xy" in row 5, so the message starts a row of its own. It has 35
  // characters, and five blanks fill the 40 columns.
  EXPECT_EQ(rowAtTheKeyWait(6), "Input past end of file in readField     ");
  EXPECT_EQ(rowAtTheKeyWait(7).substr(0, 31), "Hit any key to return to system");
  EXPECT_EQ(rowAtTheKeyWait(5).substr(2, 2), "xy");
  EXPECT_DOUBLE_EQ(platform.waitedSeconds(), 0.5);
  EXPECT_EQ(platform.keysLeft(), 0u);
  EXPECT_EQ(screen().mode(), ScreenMode::startUp);
}

TEST_F(FatalError, FromTheBottomRowTheMessageScrollsIntoView) {
  console.setTextScreen();
  console.putText("top");
  console.moveCursor(24, 10);
  console.putText("last");
  console.fatalError(RuntimeError(ErrorCode::illegalFunctionCall, "drawBox"));
  // Two line ends scroll the screen: one before the message and one before the key's text. So
  // "last" moves from row 24 to 22, and the message from 24 to 23.
  EXPECT_EQ(rowAtTheKeyWait(22).substr(9, 4), "last");
  EXPECT_EQ(rowAtTheKeyWait(23).substr(0, 32), "Illegal function call in drawBox");
  EXPECT_EQ(rowAtTheKeyWait(24).substr(0, 31), "Hit any key to return to system");
}

// Printed over a screen full of text (the winners' table), the message and
// the key's text stand on rows of their own, nothing of the old rows beside them.
TEST_F(FatalError, TheMessageStandsOnRowsOfItsOwn) {
  // The text mode has to come first: fatalError leaves the screen in the start-up mode, so the
  // second pass finds that mode without setting it.
  for (ScreenMode mode : {ScreenMode::text, ScreenMode::startUp}) {
    rowsAtTheKeyWait.clear();
    if (mode == ScreenMode::text) console.setTextScreen();
    const int columns = screen().columns();
    console.moveCursor(1, 1);
    // One character less than the width keeps the cursor from waiting at the end of a full row.
    // The last putLine, made on row 24, scrolls, which leaves rows 1 to 23 filled and row 24
    // blank.
    for (int row = 1; row < Screen::rows; ++row) console.putLine(std::string(columns - 1, '4'));
    console.moveCursor(12, 30);
    console.fatalError(RuntimeError(ErrorCode::diskFull, "writeRecord"));
    const std::string message = "Disk full in writeRecord";
    const std::string key = "Hit any key to return to system";
    EXPECT_EQ(rowAtTheKeyWait(13), message + std::string(columns - message.size(), ' '));
    EXPECT_EQ(rowAtTheKeyWait(14), key + std::string(columns - key.size(), ' '));
    // The row below both texts is unchanged, so only the rows that are printed on get blanked.
    EXPECT_EQ(rowAtTheKeyWait(15), std::string(columns - 1, '4') + " ");
  }
}

TEST_F(FatalError, ClosesTheFileBeforeTheKeyWait) {
  platform.memoryFiles().files["MORVIDAN.SCR"] = "\"A\",\"B\"\r\n";
  console.file().openForReading("MORVIDAN.SCR");
  console.file().readField();
  // Starts as true so that the test also fails if the key wait is not reached. The callback below
  // replaces the fixture's own and therefore has to type the key itself.
  bool openAtTheKeyWait = true;
  platform.whenIdle = [&](HeadlessPlatform& idle) {
    openAtTheKeyWait = console.file().isOpen();
    idle.type("k");
  };
  console.fatalError(RuntimeError(ErrorCode::fileAlreadyOpen, "openForWriting"));
  EXPECT_FALSE(openAtTheKeyWait);
}

TEST_F(FatalError, AFileThatFailsToCloseStillEndsInTheKeyWait) {
  console.file().openForWriting("MORVIDAN.SCR");
  platform.memoryFiles().failOperation(1, ErrorCode::diskFull);
  console.fatalError(RuntimeError(ErrorCode::illegalFunctionCall, "unpackScore"));
  EXPECT_EQ(keyWaits, 1);
  EXPECT_FALSE(console.file().isOpen());
  EXPECT_EQ(platform.memoryFiles().files.count("MORVIDAN.SCR"), 0u) << "a failed file is never put in place";
}

}  // namespace
}  // namespace morvidan::testing
