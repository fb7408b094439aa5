#pragma once

#include <array>
#include <chrono>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "terminal/KeyDecoder.h"

namespace morvidan {

// Reads a non-blocking pipe empty.
void drainPipe(int descriptor);

// The keys of the terminal's input, read as raw bytes from its descriptor
// and decoded whole. The rest of a key that a terminal (or a network) splits
// across reads is waited for a little: restDelay after the last byte.
class TerminalInput {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds restDelay{50};

  TerminalInput(int descriptor, std::vector<KeyDefinition> definitions);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  // Reads what has arrived, never waiting.
  void read();
  // Sleeps until input arrives, the wake-up descriptor becomes readable
  // (its bytes are then drained), or the deadline (none: no limit) has
  // passed, by no more than the kernel's timer slack; never before, unless
  // woken. Then reads.
  void waitUntil(std::optional<Clock::time_point> deadline, int wakeUp);
  // The same without a deadline, given up after about `seconds` by ppoll's
  // own timeout: later by up to 0.1%, but no timer to set at each wait.
  void waitAtMost(double seconds, int wakeUp);
  // The same for a timed wait that keys do not end: what is typed meanwhile
  // stays in the terminal's own buffer, in order, and the input is watched
  // only while it must be (see watching), so that a key costs no wake-up in
  // the middle of a pause. Unwatched, the wait is one sleep to the deadline,
  // which a signal's handler ends early; the wake-up descriptor is then
  // left for the next watched wait to drain.
  void sleepUntil(Clock::time_point deadline, int wakeUp);
  // Bytes wait for the rest of their key, or keys are being dropped.
  bool watching() const { return decoder_.waiting() || dropping_; }
  // When the sleep of waitUntil ends at the latest: the deadline, or sooner
  // where bytes wait for the rest of their key.
  std::optional<Clock::time_point> wakeTime(std::optional<Clock::time_point> deadline) const;

  // The end of the input or a hang-up: the terminal is gone.
  bool lost() const { return lost_; }
  // While set, keys are read and dropped (nobody can see what they would do).
  void dropKeys(bool drop) { dropping_ = drop; }
  std::deque<std::string>& keys() { return keys_; }

 private:
  void sleep(std::optional<Clock::time_point> deadline, int wakeUp, bool watchInput,
             const timespec* longest = nullptr);
  bool arm(Clock::time_point wake);
  void readAvailable();
  void readReady();
  void receive(const char* bytes, std::size_t count);
  void giveUpWhenDue();
  // Where decoded keys go: the queue, or away while they are dropped.
  std::deque<std::string>& destination();

  int descriptor_;
  // What a read takes (kept here, not on the stack, which the rest of a
  // step's calls would go 4 KiB further down).
  std::array<char, 4096> bytes_{};
  int timer_;  // a timerfd that ends the sleep at its deadline
  std::optional<Clock::time_point> armed_;  // the timer's wake time, once set
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  std::deque<std::string> dropped_;
  Clock::time_point lastByte_{};
  bool lost_ = false;
  bool dropping_ = false;
};

}  // namespace morvidan
