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

}  // namespace

void drainPipe(int descriptor) {
  char bytes[64];
  while (::read(descriptor, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes)) {
  }
}

TerminalInput::TerminalInput(int descriptor, std::vector<KeyDefinition> definitions)
    : descriptor_(descriptor),
      timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      decoder_(std::move(definitions)) {
  if (timer_ < 0) throw std::runtime_error(std::string("cannot create a timer: ") + std::strerror(errno));
}

TerminalInput::~TerminalInput() { close(timer_); }

void TerminalInput::read() {
  readAvailable();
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
  sleep(deadline, wakeUp, true);
}

void TerminalInput::waitAtMost(double seconds, int wakeUp) {
  const auto length = std::chrono::ceil<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
  const auto whole = std::chrono::floor<std::chrono::seconds>(length);
  const timespec longest{static_cast<time_t>(whole.count()), static_cast<long>((length - whole).count())};
  sleep(std::nullopt, wakeUp, true, &longest);
}

// clock_nanosleep is never resumed after a handler, whatever SA_RESTART says.
void TerminalInput::sleepUntil(Clock::time_point deadline, int wakeUp) {
  if (watching()) {
    sleep(deadline, wakeUp, true);
    return;
  }
  const timespec end = monotonic(deadline);
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr);
}

// A descriptor poll is not to watch is given as -1, which it passes over.
void TerminalInput::sleep(std::optional<Clock::time_point> deadline, int wakeUp, bool watchInput,
                          const timespec* longest) {
  int terminal = watchInput ? descriptor_ : -1;
  std::array<pollfd, 3> watched = {{{terminal, POLLIN, 0}, {wakeUp, POLLIN, 0}, {timer_, POLLIN, 0}}};
  std::optional<Clock::time_point> wake = wakeTime(deadline);
  nfds_t count = wake && arm(*wake) ? 3 : 2;
  int ready = ppoll(watched.data(), count, longest, nullptr);
  if (ready > 0 && watched[1].revents != 0) drainPipe(wakeUp);
  short input = ready > 0 ? watched[0].revents : 0;
  if ((input & (POLLERR | POLLNVAL)) != 0) lost_ = true;
  if ((input & (POLLIN | POLLHUP)) != 0) readReady();
  giveUpWhenDue();
}

// Setting the timer also clears an expiry nobody read, so it is never
// drained; a wake time already set (a wait woken early) is left as it is.
bool TerminalInput::arm(Clock::time_point wake) {
  if (armed_ == wake) return true;
  itimerspec alarm{};
  alarm.it_value = monotonic(wake);
  if (alarm.it_value.tv_sec == 0 && alarm.it_value.tv_nsec == 0) alarm.it_value.tv_nsec = 1;
  if (timerfd_settime(timer_, TFD_TIMER_ABSTIME, &alarm, nullptr) != 0) {
    armed_.reset();
    return false;
  }
  armed_ = wake;
  return true;
}

// What FIONREAD counts can be read without blocking.
void TerminalInput::readAvailable() {
  int available = 0;
  if (ioctl(descriptor_, FIONREAD, &available) != 0) available = 0;
  while (available > 0) {
    ssize_t count = ::read(descriptor_, bytes_.data(), std::min<std::size_t>(bytes_.size(), available));
    if (count <= 0) return;
    receive(bytes_.data(), static_cast<std::size_t>(count));
    available -= static_cast<int>(count);
  }
}

// Readable as poll just said: one read takes what has come, or tells the end
// of the input or a hang-up.
void TerminalInput::readReady() {
  ssize_t count = ::read(descriptor_, bytes_.data(), bytes_.size());
  if (count > 0) receive(bytes_.data(), static_cast<std::size_t>(count));
  if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) lost_ = true;
}

void TerminalInput::receive(const char* bytes, std::size_t count) {
  lastByte_ = Clock::now();
  decoder_.feed(std::string_view(bytes, count), destination());
}

void TerminalInput::giveUpWhenDue() {
  if (!decoder_.waiting() || Clock::now() < lastByte_ + restDelay) return;
  decoder_.giveUp(destination());
}

std::deque<std::string>& TerminalInput::destination() {
  dropped_.clear();
  return dropping_ ? dropped_ : keys_;
}

}  // namespace morvidan
