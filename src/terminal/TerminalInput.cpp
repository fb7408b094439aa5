#include "terminal/TerminalInput.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <utility>

namespace morvidan {
namespace {

// The moment as CLOCK_MONOTONIC counts it, which the steady clock is.
timespec monotonic(TerminalInput::Clock::time_point moment) {
  auto since = std::chrono::ceil<std::chrono::nanoseconds>(moment.time_since_epoch());
  auto seconds = std::chrono::floor<std::chrono::seconds>(since);
  return {static_cast<time_t>(seconds.count()), static_cast<long>((since - seconds).count())};
}

void drain(int descriptor) {
  char bytes[64];
  while (::read(descriptor, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

TerminalInput::TerminalInput(int descriptor, std::vector<KeyDefinition> definitions)
    : descriptor_(descriptor),
      timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      decoder_(std::move(definitions)) {
  if (timer_ < 0) throw std::runtime_error(std::string("cannot create a timer: ") + std::strerror(errno));
}

TerminalInput::~TerminalInput() { close(timer_); }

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

// The deadline is a timer in the poll set: poll's own timeout may end up to
// 0.1% of its length late (4 ms of 4 s), a timer only by the timer slack.
void TerminalInput::waitUntil(std::optional<Clock::time_point> deadline, int wakeUp) {
  std::array<pollfd, 3> watched = {{{descriptor_, POLLIN, 0}, {wakeUp, POLLIN, 0}, {timer_, POLLIN, 0}}};
  std::optional<Clock::time_point> wake = wakeTime(deadline);
  nfds_t count = 2;
  if (wake) {
    itimerspec alarm{};
    alarm.it_value = monotonic(*wake);
    if (alarm.it_value.tv_sec == 0 && alarm.it_value.tv_nsec == 0) alarm.it_value.tv_nsec = 1;
    if (timerfd_settime(timer_, TFD_TIMER_ABSTIME, &alarm, nullptr) == 0) count = 3;
  }
  int ready = ppoll(watched.data(), count, nullptr, nullptr);
  if (ready > 0 && watched[1].revents != 0) drain(wakeUp);
  if (ready > 0 && count == 3 && watched[2].revents != 0) drain(timer_);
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
