/*
 * Exercises TerminalInput over real pipes: bytes written to one pipe play the typing, and a byte
 * in the other interrupts a wait. Reading decodes bytes into a queue of keys, which the tests
 * inspect without emptying it. The tests cover when a wait may end, how a pending ESC shortens it,
 * and what happens when the input closes.
 */
#include "terminal/TerminalInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace morvidan {
namespace {

using Clock = TerminalInput::Clock;
using namespace std::chrono_literals;

// The input reads one pipe in place of the terminal; another wakes it.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string first, because the next setlocale call may overwrite the text the
    // pointer refers to.
    saved_ = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    ASSERT_EQ(pipe(terminal_), 0);
    // Non-blocking, so that reading the drained pipe in the last test returns at once instead of
    // hanging.
    ASSERT_EQ(pipe2(wakeUp_, O_NONBLOCK), 0);
    input = std::make_unique<TerminalInput>(terminal_[0], std::vector<KeyDefinition>{});
  }
  void TearDown() override {
    // The input goes first, while the descriptor it was given is still open.
    input.reset();
    for (int end : {terminal_[0], terminal_[1], wakeUp_[0], wakeUp_[1]}) {
      if (end >= 0) close(end);
    }
    std::setlocale(LC_CTYPE, saved_.c_str());
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(terminal_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void hangUp() {
    close(terminal_[1]);
    // Marks the end as closed, so TearDown does not close that number a second time.
    terminal_[1] = -1;
  }
  std::vector<std::string> keys() { return {input->keys().begin(), input->keys().end()}; }
  // Waits, as the platform does, until a key has come (or a long time has passed).
  void waitForKeys() {
    // A wait can end without a key, for instance after half a sequence, so this repeats until one
    // is there.
    Clock::time_point limit = Clock::now() + 10s;
    while (input->keys().empty() && !input->lost() && Clock::now() < limit) input->waitUntil(limit, wakeUp_[0]);
  }

  std::unique_ptr<TerminalInput> input;
  int terminal_[2] = {-1, -1};
  int wakeUp_[2] = {-1, -1};

 private:
  std::string saved_;
};

TEST_F(Input, ATimedWaitNeverEndsBeforeItsDeadline) {
  for (auto length : {1ms, 7ms, 20ms}) {
    Clock::time_point deadline = Clock::now() + length;
    EXPECT_EQ(input->wakeTime(deadline), deadline);
    input->waitUntil(deadline, wakeUp_[0]);
    EXPECT_GE(Clock::now(), deadline) << length.count() << " ms";
  }
  // Without a deadline and with nothing pending there is no time to wake at.
  EXPECT_EQ(input->wakeTime(std::nullopt), std::nullopt);
}

TEST_F(Input, KeysTypedBeforeOrDuringAWaitAreKeptInOrder) {
  type("ab\x1b[C");
  waitForKeys();
  type("\x1bOAc");
  input->read();
  EXPECT_EQ(keys(), (std::vector<std::string>{"a", "b", std::string{'\0', 'M'}, std::string{'\0', 'H'}, "c"}));
  EXPECT_FALSE(input->lost());
}

// A lone ESC is the Esc key once the rest of a sequence has had its time.
TEST_F(Input, ALoneEscIsDecidedAfterTheRestDelay) {
  Clock::time_point typed = Clock::now();
  type("\x1b");
  input->read();
  EXPECT_TRUE(keys().empty());
  Clock::time_point far = Clock::now() + 10s;
  ASSERT_TRUE(input->wakeTime(far));
  // The pending ESC has an earlier deadline of its own, which replaces the distant one.
  EXPECT_LT(*input->wakeTime(far), far);
  EXPECT_GE(*input->wakeTime(far), typed);
  waitForKeys();
  EXPECT_EQ(keys(), std::vector<std::string>{"\x1b"});
  EXPECT_GE(Clock::now(), typed + TerminalInput::restDelay);
}

TEST_F(Input, InvalidBytesAreDroppedAndTheTerminalIsKept) {
  // 0xc3 0x9b is a complete UTF-8 character, yet it gives no key either. The literal is split
  // because C and D would otherwise be read as hex digits of the escapes before them.
  type("\xff\xc3\x9b" "C\xff" "D");
  waitForKeys();
  input->read();
  EXPECT_EQ(keys(), (std::vector<std::string>{"C", "D"}));
  EXPECT_FALSE(input->lost());
}

TEST_F(Input, TheEndOfTheInputIsTheTerminalLost) {
  type("x");
  hangUp();
  waitForKeys();
  EXPECT_EQ(keys(), std::vector<std::string>{"x"});
  // The first wait may stop at the x, before the end of the input is noticed.
  input->waitUntil(Clock::now() + 10s, wakeUp_[0]);
  EXPECT_TRUE(input->lost());
}

TEST_F(Input, KeysAreDroppedWhileNobodyCanSeeThem) {
  input->dropKeys(true);
  type("ab");
  // The bytes have to be read while dropping is on; they do not come back once it is off.
  input->waitUntil(Clock::now() + 10s, wakeUp_[0]);  // ends as the bytes come
  EXPECT_TRUE(keys().empty());
  input->dropKeys(false);
  type("c");
  waitForKeys();
  EXPECT_EQ(keys(), std::vector<std::string>{"c"});
}

TEST_F(Input, TheWakeUpEndsAnOpenWaitAndIsDrained) {
  ASSERT_EQ(write(wakeUp_[1], "x", 1), 1);
  input->waitUntil(std::nullopt, wakeUp_[0]);
  char byte = 0;
  // -1 means the pipe is empty. A byte left behind would end the next wait at once.
  EXPECT_EQ(read(wakeUp_[0], &byte, 1), -1);
  EXPECT_TRUE(keys().empty());
}

}  // namespace
}  // namespace morvidan
