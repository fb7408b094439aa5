/*
 * Checks the bytes a TerminalWriter gathers for a frame, and writeWhole, which sends bytes to a
 * descriptor that may refuse them for a while. The writer tests put cells at zero-based rows and
 * columns and compare what take() returns with exact escape sequences. Taking a frame empties the
 * bytes but not the remembered cursor and attributes, so an expectation can depend on the frames
 * before it. The writeWhole tests use two non-blocking pipes, one as the terminal and one for the
 * wake-up, with a reader thread where the bytes must be drained.
 */
#include "terminal/TerminalWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace morvidan {
namespace {

// An ANSI terminal's description, in terminfo's own syntax.
TerminalStrings ansi() {
  TerminalStrings strings;
  // The %i adds one to both parameters, so the zero-based cell (3, 7) is sent as row 4, column 8.
  strings.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  strings.cursorLeft = "\b";
  strings.cursorRight = "\x1b[%p1%dC";
  strings.cursorLeftBy = "\x1b[%p1%dD";
  strings.columnAddress = "\x1b[%i%p1%dG";
  strings.rowAddress = "\x1b[%i%p1%dd";
  strings.clearScreen = "\x1b[H\x1b[J";
  strings.attributesOff = "\x1b[m";
  strings.originalColours = "\x1b[39;49m";
  strings.foreground = "\x1b[3%p1%dm";
  strings.background = "\x1b[4%p1%dm";
  strings.bold = "\x1b[1m";
  strings.blink = "\x1b[5m";
  strings.reverse = "\x1b[7m";
  strings.alternateOn = "\x0e";
  strings.alternateOff = "\x0f";
  return strings;
}

const Pen white{7, 0, true, false, false, false};  // bright white on an 8-colour terminal
const Pen grey{7, 0, false, false, false, false};
const Pen cyan{6, 6, false, false, false, false};

class Writer : public ::testing::Test {
 protected:
  void SetUp() override {
    writer.resize(25, 80);
    writer.clear(grey);
    // Drops the bytes of the first erase, so that each test starts with the cursor known at (0, 0)
    // and grey in force.
    writer.take();
  }
  TerminalWriter writer{ansi()};
};

TEST_F(Writer, AFrameStartsWithNothingKnownAndErasesInItsBackground) {
  TerminalWriter fresh(ansi());
  fresh.resize(25, 80);
  fresh.clear(grey);
  EXPECT_EQ(fresh.take(), "\x0f\x1b[m\x1b[37m\x1b[40m\x1b[H\x1b[J");
}

// The miner's step to the right: his old cell blanked, his glyph one cell on,
// in the attributes the last frame left on.
TEST_F(Writer, AStepCostsAMoveAndFourColumns) {
  writer.put(2, 52, "\u2666", white);
  writer.put(2, 53, " ", white);
  writer.take();
  // The last frame ended at column 54, hence the move two back to 52. The blanks are grey but go
  // out under white's bold: a blank shows only its background, which is 0 in both pens.
  writer.put(2, 52, " ", grey);
  writer.put(2, 53, " ", grey);
  writer.put(2, 54, "\u2666", white);
  writer.put(2, 55, " ", white);
  EXPECT_EQ(writer.take(), "\x1b[2D  \u2666 ");
}

TEST_F(Writer, TheShortestMoveTheDescriptionOffers) {
  struct Case {
    int row, column;
    std::string move;
  };
  writer.put(10, 40, "x", grey);
  writer.take();  // the cursor stands at (10, 41)
  // From column 41, column 45 is 4 to the right and column 30 is 11 to the left. For column 30 the
  // column address \x1b[31G would be just as long, five bytes, and the relative move is the one
  // expected. Where row and column both differ, the full address is used.
  const Case cases[] = {
      {10, 41, ""},           {10, 40, "\b"},         {10, 45, "\x1b[4C"},  {10, 30, "\x1b[11D"},
      {11, 41, "\x1b[12d"},   {3, 7, "\x1b[4;8H"},
  };
  for (const Case& c : cases) {
    // Each case leaves the cursor after its own "y", so it is brought back to (10, 41) before the
    // next move is measured.
    writer.put(10, 40, "x", grey);
    writer.take();
    writer.put(c.row, c.column, "y", grey);
    EXPECT_EQ(writer.take(), c.move + "y") << c.row << "," << c.column;
  }
}

TEST_F(Writer, AttributesChangeOnlyWhereTheyDiffer) {
  writer.put(0, 0, "a", grey);  // where the erase left the cursor
  EXPECT_EQ(writer.take(), "a");
  writer.put(0, 1, "b", white);
  EXPECT_EQ(writer.take(), "\x1b[1mb");
  // Bold goes off only with every attribute, colours included.
  writer.put(0, 2, "c", grey);
  EXPECT_EQ(writer.take(), "\x1b[m\x1b[37m\x1b[40mc");
  writer.put(0, 3, " ", cyan);
  EXPECT_EQ(writer.take(), "\x1b[36m\x1b[46m ");
  // A blank on the same background needs no other foreground.
  writer.put(0, 4, " ", Pen{3, 6, false, false, false, false});
  EXPECT_EQ(writer.take(), " ");
  // The foreground 3 skipped above must not be remembered as sent. The terminal still has 6, so
  // this pen of 6 on 6 needs only the blink and the alternate characters.
  writer.put(0, 5, "q", Pen{6, 6, false, true, false, true});
  EXPECT_EQ(writer.take(), "\x1b[5m\x0eq");
}

TEST_F(Writer, OnlyAResetPutsTheAttributesBack) {
  writer.put(0, 0, "q", Pen{7, 0, false, false, false, true});
  EXPECT_EQ(writer.take(), "\x0eq");
  writer.reset();
  EXPECT_EQ(writer.take(), "\x0f\x1b[m\x1b[39;49m");
  // The attributes are already known to be off, so a second reset adds nothing.
  writer.reset();
  EXPECT_EQ(writer.take(), "");
}

TEST_F(Writer, TheRightMarginLeavesTheCursorUnknown) {
  writer.put(4, 79, "a", grey);
  writer.put(4, 80, "b", grey);  // outside: nothing
  // Terminals differ in where the cursor stands after the last column is written, so neither a
  // relative move nor a wrap may be relied on: the full address is expected.
  writer.put(5, 0, "c", grey);
  EXPECT_EQ(writer.take(), "\x1b[5;80Ha\x1b[6;1Hc");
}

TEST(WriterMargins, TheLastCellIsLeftAloneWhereWritingItScrolls) {
  TerminalStrings strings = ansi();
  strings.lastCellScrolls = true;
  TerminalWriter writer(strings);
  writer.resize(25, 80);
  writer.clear(grey);
  writer.take();
  // Row 24, column 79 is the last cell of 25 by 80. It is dropped whole, move included, and the
  // cell before it is still written.
  writer.put(24, 79, "x", grey);
  writer.put(24, 78, "y", grey);
  EXPECT_EQ(writer.take(), "\x1b[25;79Hy");
}

TEST(WriterPadding, DelaysForSlowLinesAreLeftOut) {
  TerminalStrings strings = ansi();
  // In terminfo, $<5> asks for a delay of 5 milliseconds; it is an instruction to the sender and
  // must not reach the terminal as text.
  strings.cursorAddress = "\x1b[%i%p1%d;%p2%dH$<5>";
  strings.clearScreen = "\x1b[H\x1b[J$<50/>";
  TerminalWriter writer(strings);
  writer.resize(25, 80);
  writer.clear(grey);
  writer.put(3, 3, "z", grey);
  std::string sent = writer.take();
  EXPECT_EQ(sent.find("$<"), std::string::npos) << sent.substr(1);
  EXPECT_NE(sent.find("\x1b[H\x1b[J\x1b[4;4Hz"), std::string::npos) << sent.substr(1);
}

}  // namespace
}  // namespace morvidan

namespace morvidan {
namespace {

// A non-blocking pipe standing for a terminal shared with another program.
struct Pipe {
  Pipe() {
    EXPECT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    // A pipe this small cannot hold the test frames of 100000 bytes and more, so writes are taken
    // in part and then refused until someone reads.
    fcntl(ends[1], F_SETPIPE_SZ, 4096);
  }
  ~Pipe() {
    close(ends[0]);
    close(ends[1]);
  }
  // Waits without a time limit until count bytes have come, so the writer must send them all for
  // the reader to end.
  std::string readAll(std::size_t count) const {
    std::string got;
    char bytes[1000];
    while (got.size() < count) {
      pollfd ready{ends[0], POLLIN, 0};
      poll(&ready, 1, -1);
      ssize_t n = read(ends[0], bytes, sizeof bytes);
      if (n > 0) got.append(bytes, static_cast<std::size_t>(n));
    }
    return got;
  }
  int ends[2] = {-1, -1};
};

std::string frame(std::size_t size) {
  std::string bytes(size, ' ');
  // The letters repeat every 23 bytes, which divides neither 4096 nor 1000: a lost or doubled
  // block shifts the pattern. Losing 4096 bytes, for example, shifts it by 2.
  for (std::size_t at = 0; at < size; ++at) bytes[at] = static_cast<char>('a' + at % 23);
  return bytes;
}

TEST(WriteWhole, WritesTakenInPartsAndRefusedForAWhileGoOutWholeInOrder) {
  Pipe terminal, wakeUp;
  const std::string bytes = frame(300000);
  std::string got;
  std::thread reader([&] { got = terminal.readAll(bytes.size()); });
  bool asked = false;
  // Nothing is written to the wake-up pipe, so the callback must not run; if it did, it would
  // record that and also give up.
  EXPECT_TRUE(writeWhole(terminal.ends[1], bytes, wakeUp.ends[0], [&] { return asked = true; }));
  reader.join();
  EXPECT_EQ(got, bytes);
  EXPECT_FALSE(asked);
}

TEST(WriteWhole, AWakeUpEndsTheWaitOnlyWhereItSaysSo) {
  for (bool giveUp : {false, true}) {
    Pipe terminal, wakeUp;
    const std::string bytes = frame(100000);
    char byte = 0;
    ASSERT_EQ(write(wakeUp.ends[1], &byte, 1), 1);
    int calls = 0;
    std::string got;
    std::thread reader;
    // The terminal's reader starts only in here, so writeWhole has to meet a full pipe and wait.
    // The byte must be read off, or the wake-up pipe would stay readable and call this again.
    auto woken = [&] {
      ++calls;
      char drained;
      EXPECT_EQ(read(wakeUp.ends[0], &drained, 1), 1);
      if (!giveUp) reader = std::thread([&] { got = terminal.readAll(bytes.size()); });
      return giveUp;
    };
    EXPECT_EQ(writeWhole(terminal.ends[1], bytes, wakeUp.ends[0], woken), !giveUp) << giveUp;
    EXPECT_EQ(calls, 1) << giveUp;
    // When the wait was given up no thread was started, and joining an empty std::thread throws.
    if (reader.joinable()) reader.join();
    EXPECT_EQ(got, giveUp ? "" : bytes);
  }
}

TEST(WriteWhole, AFailedWriteIsReported) {
  Pipe wakeUp;
  int readOnly = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readOnly, 0);
  // The callback never gives up, so false can come only from the write, which a read-only
  // descriptor refuses.
  EXPECT_FALSE(writeWhole(readOnly, "frame", wakeUp.ends[0], [] { return false; }));
  close(readOnly);
}

}  // namespace
}  // namespace morvidan
