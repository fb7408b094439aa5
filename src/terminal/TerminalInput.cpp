#include "terminal/TerminalInput.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <ctime>
#include <utility>

namespace morvidan {
namespace {

// ppoll's timeout for a sleep until the moment: whole nanoseconds, rounded
// up, so that the sleep never ends before it.
timespec timeoutUntil(TerminalInput::Clock::time_point moment) {
  auto left = std::chrono::ceil<std::chrono::nanoseconds>(moment - TerminalInput::Clock::now());
  if (left.count() <= 0) return {0, 0};
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  constexpr long long longest = INT_MAX;
  if (seconds.count() >= longest) return {static_cast<time_t>(longest), 0};
  return {static_cast<time_t>(seconds.count()), static_cast<long>((left - seconds).count())};
}

void drain(int descriptor) {
  char bytes[64];
  while (::read(descriptor, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

TerminalInput::TerminalInput(int descriptor, std::vector<KeyDefinition> definitions)
    : descriptor_(descriptor), decoder_(std::move(definitions)) {}

void TerminalInput::read() {
  readAvailable(false);
  giveUpWhenDue();
}

std::optional<TerminalInput::Clock::time_point> TerminalInput::wakeTime(
    std::optional<Clock::time_point> deadline) const {
  if (!decoder_.waiting()) return deadline;
  Clock::time_point rest = lastByte_ + restDelay;
  return deadline ? std::min(*deadline, rest) : rest;
}

void TerminalInput::waitUntil(std::optional<Clock::time_point> deadline, int wakeUp) {
  std::array<pollfd, 2> watched = {{{descriptor_, POLLIN, 0}, {wakeUp, POLLIN, 0}}};
  std::optional<Clock::time_point> wake = wakeTime(deadline);
  timespec timeout{};
  if (wake) timeout = timeoutUntil(*wake);
  int ready = ppoll(watched.data(), watched.size(), wake ? &timeout : nullptr, nullptr);
  if (ready > 0 && watched[1].revents != 0) drain(wakeUp);
  short input = ready > 0 ? watched[0].revents : 0;
  if ((input & (POLLERR | POLLNVAL)) != 0) lost_ = true;
  readAvailable((input & (POLLIN | POLLHUP)) != 0);
  giveUpWhenDue();
}

// What FIONREAD counts can be read without blocking. Readable with nothing
// counted is the end of the input or a hang-up, which one read tells.
void TerminalInput::readAvailable(bool readable) {
  int available = 0;
  if (ioctl(descriptor_, FIONREAD, &available) != 0) available = 0;
  char bytes[4096];
  if (available == 0 && readable) {
    ssize_t count = ::read(descriptor_, bytes, 1);
    if (count > 0) receive(bytes, static_cast<std::size_t>(count));
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) lost_ = true;
    return;
  }
  while (available > 0) {
    ssize_t count = ::read(descriptor_, bytes, std::min<std::size_t>(sizeof bytes, available));
    if (count <= 0) return;
    receive(bytes, static_cast<std::size_t>(count));
    available -= static_cast<int>(count);
  }
}

void TerminalInput::receive(const char* bytes, std::size_t count) {
  lastByte_ = Clock::now();
  std::deque<std::string> decoded;
  decoder_.feed(std::string_view(bytes, count), decoded);
  keep(decoded);
}

void TerminalInput::giveUpWhenDue() {
  if (!decoder_.waiting() || Clock::now() < lastByte_ + restDelay) return;
  std::deque<std::string> decoded;
  decoder_.giveUp(decoded);
  keep(decoded);
}

void TerminalInput::keep(std::deque<std::string>& decoded) {
  if (dropping_) return;
  for (std::string& key : decoded) keys_.push_back(std::move(key));
}

}  // namespace morvidan
