/*
 * Replays a recording by answering each platform call of the game from the next recorded event. An
 * event is read ahead, checked against the kind asked for and dropped once used, so the game must
 * ask in the recorded order; a mismatch or an early end is thrown. With a pace, keys and waits are
 * held back in scaled real time on a display, where the viewer's own keys steer the replay and
 * never reach the game.
 */
#include "recording/Replay.h"

#include <algorithm>

#include "console/KeyCodes.h"

namespace morvidan::recording {

namespace {

constexpr double fastest = 64;
constexpr double slowest = 1.0 / 8;
// The longest real wait between two looks at the viewer's keys.
constexpr double steeringSeconds = 0.05;

std::string_view kindText(const Event& event) {
  switch (event.kind) {
    case Event::Kind::clock: return "a clock reading";
    case Event::Kind::key: return "a key";
    case Event::Kind::none: return "no key";
    case Event::Kind::read: return "a file read";
    case Event::Kind::file: return "a file operation";
    case Event::Kind::end: return "the end of a game";
  }
  return "an event";
}

// Speeds start at 1 and only double or halve, so the casts lose nothing: 0.25 gives 1 / 0.25 = 4,
// shown as "x1/4".
std::string speedText(double speed) {
  if (speed >= 1) return "x" + std::to_string(static_cast<int>(speed));
  return "x1/" + std::to_string(static_cast<int>(1 / speed));
}

}  // namespace

Pace::Pace(Platform& display, StatusLine* status, std::string title)
    : display_(display), status_(status), title_(std::move(title)) {
  // Shown as it is on a terminal row: plain characters only.
  for (char& character : title_) {
    if (character < ' ' || character > '~') character = '?';
  }
  show();
}

// A time already reached waits for nothing but still answers the viewer's keys.
void Pace::until(const Screen& screen, double seconds) {
  steer(screen);
  while (at_ < seconds) {
    // Steps are in recorded seconds, the display's wait in real ones: at x64 a full step covers
    // 3.2 recorded seconds in 0.05 real ones, so a key is answered equally soon at any speed.
    const double step = std::min(seconds - at_, steeringSeconds * speed_);
    display_.wait(screen, step / speed_);
    at_ += step;
    steer(screen);
  }
}

void Pace::wait(const Screen& screen, double seconds) { until(screen, at_ + seconds); }

// The viewer's keys; while paused, the replay waits for the next one.
void Pace::steer(const Screen& screen) {
  // Takes every key already waiting before it looks at the pause; at_ stands still meanwhile, so a
  // pause uses up no recorded time.
  for (;;) {
    std::string key = display_.takeKey();
    if (!key.empty()) {
      answer(key);
      continue;
    }
    if (!paused_) return;
    display_.waitForKey(screen);
  }
}

void Pace::answer(const std::string& key) {
  if (key == " ") {
    paused_ = !paused_;
  } else if (key == "+" || key == extendedKey(scanCode::right)) {
    speed_ = std::min(speed_ * 2, fastest);
  } else if (key == "-" || key == extendedKey(scanCode::left)) {
    speed_ = std::max(speed_ / 2, slowest);
  } else if (key == "\x1b" || key == "q" || key == "Q") {
    // Leaves through whichever platform call of the game was waiting.
    throw Stopped{};
  } else {
    return;
  }
  show();
}

void Pace::show() {
  if (status_ == nullptr) return;
  status_->showStatus("REPLAY " + title_ + "  " + (paused_ ? std::string("paused") : speedText(speed_)) +
                      "  Space pause  +/- speed  q stop");
}

ReplayPlatform::ReplayPlatform(Reader& reader, Pace* pace) : reader_(reader), pace_(pace) {}

// Holds at most one event; the pointer is good until consume(), and null means the recording is
// over.
Event* ReplayPlatform::peek() {
  if (!next_) next_ = reader_.next();
  return next_ ? &*next_ : nullptr;
}

// Leaves the event in place: callers take what they need from the reference before consume()
// destroys it.
Event& ReplayPlatform::expect(Event::Kind kind, std::string_view asked) {
  Event* event = peek();
  if (event == nullptr) throw CutOff{reader_.line()};
  if (event->kind != kind) {
    throw Differs{reader_.line(), "the game asks for " + std::string(asked) + ", the recording has " +
                                      std::string(kindText(*event))};
  }
  return *event;
}

void ReplayPlatform::consume() { next_.reset(); }

Event ReplayPlatform::gameEnded() {
  Event end = expect(Event::Kind::end, "the end of a game");
  consume();
  return end;
}

void ReplayPlatform::programEnded() {
  if (Event* event = peek()) {
    throw Differs{reader_.line(), "the program ended, the recording goes on with " + std::string(kindText(*event))};
  }
}

void ReplayPlatform::present(const Screen& screen) {
  screen_ = &screen;
  if (pace_ != nullptr) pace_->display().present(screen);
}

std::string ReplayPlatform::takeKey() {
  Event* event = peek();
  if (event != nullptr && event->kind == Event::Kind::none) {
    // One event can stand for several empty polls: a count of 3 answers three calls, and the third
    // drops it.
    if (--event->count == 0) consume();
    return {};
  }
  Event& key = expect(Event::Kind::key, "a key");
  // Before any screen was shown there is nothing to wait on, so the key comes at once.
  if (pace_ != nullptr && screen_ != nullptr) pace_->until(*screen_, key.value);
  std::string text = std::move(key.text);
  consume();
  if (isArrowKey(text)) ++turns_;
  return text;
}

// The key is in the recording, or the recording is over.
void ReplayPlatform::waitForKey(const Screen& screen) {
  present(screen);
  // Only looks: the event stays for the takeKey() that follows.
  if (peek() == nullptr) throw CutOff{reader_.line()};
}

void ReplayPlatform::wait(const Screen& screen, double seconds) {
  present(screen);
  if (pace_ != nullptr && seconds > 0) pace_->wait(screen, seconds);
}

void ReplayPlatform::pump(const Screen& screen) {
  screen_ = &screen;
  if (pace_ != nullptr) pace_->display().pump(screen);
}

double ReplayPlatform::clockSeconds() {
  Event& reading = expect(Event::Kind::clock, "a clock reading");
  const double value = reading.value;
  // The value was copied first, because consume() ends the life of what reading refers to.
  if (--reading.count == 0) consume();
  return value;
}

void ReplayPlatform::beep() {
  if (pace_ != nullptr) pace_->display().beep();
}

// Must run before consume(), as it reads the event; a success leaves the last failure's text
// standing.
FileSystem::Status ReplayPlatform::Files::outcome(const Event& event) {
  if (!event.error) return std::nullopt;
  lastFailure_ = event.detail;
  return static_cast<ErrorCode>(*event.error);
}

FileSystem::Status ReplayPlatform::Files::readAll(const std::string&, std::string& bytes) {
  Event& read = replay_.expect(Event::Kind::read, "a file read");
  bytes = std::move(read.text);
  Status status = outcome(read);
  replay_.consume();
  return status;
}

// The waits for another game's lock as they came, then the lock's result.
FileSystem::Status ReplayPlatform::Files::lock(const std::string&, const std::function<void()>& whileHeld) {
  for (Event* next = replay_.peek(); next != nullptr && next->kind == Event::Kind::file && next->text == "lock-wait";
       next = replay_.peek()) {
    // Dropped before the callback, so that whatever the callback asks of this platform meets the
    // events after the wait. The loop then peeks afresh, as the old pointer no longer holds.
    replay_.consume();
    whileHeld();
  }
  return operation("lock");
}

FileSystem::Status ReplayPlatform::Files::operation(std::string_view name) {
  Event& done = replay_.expect(Event::Kind::file, "a file's " + std::string(name));
  if (done.text != name) {
    throw Differs{replay_.reader_.line(), "the game asks for a file's " + std::string(name) +
                                              ", the recording has its " + done.text};
  }
  Status status = outcome(done);
  replay_.consume();
  return status;
}

}  // namespace morvidan::recording
