/*
 * Stands between the game and its platform, passing calls on and noting what comes back as events.
 * RecordingPlatform notes keys, clock readings and game ends, RecordingFiles the file operations,
 * and both add to one Writer, so the lines keep the order in which things happened. The Writer
 * joins equal neighbours into a run, gathers finished lines in pending_ and sends them to its
 * Sink; flush pushes all of it out.
 */
#include "recording/Recorder.h"

namespace morvidan::recording {

namespace {

// An empty status means success and leaves the event as it was. The words are asked for right
// after the failed call, while they still belong to it.
Event failureOf(Event event, FileSystem::Status status, const FileSystem& files) {
  if (status) {
    event.error = static_cast<int>(*status);
    event.detail = files.lastFailure();
  }
  return event;
}

Event eventOf(Event::Kind kind, std::string text = {}) {
  Event event;
  event.kind = kind;
  event.text = std::move(text);
  return event;
}

}  // namespace

Writer::Writer(Sink& out, std::string_view origin) : out_(out) { writeHeader(origin); }

Writer::Writer(std::ostream& out, std::string_view origin)
    : stream_(std::make_unique<StreamSink>(out)), out_(*stream_) {
  writeHeader(origin);
}

void Writer::writeHeader(std::string_view origin) {
  pending_.reserve(2 * sentAt);
  pending_ += std::string(magic) + " " + std::to_string(formatVersion) + " " + std::string(origin);
  endLine();
}

void Writer::writeEvent(const Event& event) {
  appendEvent(pending_, event);
  endLine();
}

void Writer::endLine() {
  pending_ += '\n';
  // Lines go out in batches and always whole, since this is tested only after a line's end is
  // added.
  if (pending_.size() >= sentAt) send();
}

void Writer::send() {
  out_.write(pending_);
  pending_.clear();
}

Writer::~Writer() { flush(); }

void Writer::add(const Event& event) {
  unflushed_ = true;
  const bool runs = event.kind == Event::Kind::clock || event.kind == Event::Kind::none;
  // Three readings of 5.25 in a row become one line, "clock 5.25 3". A run stops at longestRun
  // because parseEvent refuses a higher count; the next equal event starts a new one.
  if (running_ && runs && run_.kind == event.kind && run_.value == event.value && run_.count < longestRun) {
    ++run_.count;
    return;
  }
  // The held run happened before this event, so it must be written first.
  writeRun();
  if (runs) {
    run_ = event;
    running_ = true;
    return;
  }
  writeEvent(event);
}

void Writer::writeRun() {
  if (!running_) return;
  writeEvent(run_);
  running_ = false;
}

void Writer::flush() {
  // The order matters: the run becomes a line in pending_, that goes to the sink, and only then is
  // the sink flushed.
  writeRun();
  send();
  out_.flush();
  unflushed_ = false;
}

bool Writer::good() const { return out_.good(); }

FileSystem::Status RecordingFiles::readAll(const std::string& name, std::string& bytes) {
  Status status = inner_.readAll(name, bytes);
  Event event = eventOf(Event::Kind::read);
  // The bytes are noted only for a read that succeeded; a failure's line has no place for them.
  if (!status) event.text = bytes;
  writer_.add(failureOf(event, status, inner_));
  return status;
}

FileSystem::Status RecordingFiles::note(const char* operation, Status status) {
  writer_.add(failureOf(eventOf(Event::Kind::file, operation), status, inner_));
  return status;
}

FileSystem::Status RecordingFiles::lock(const std::string& name, const std::function<void()>& whileHeld) {
  // The inner call finishes before note is entered, so the "lock-wait" lines come ahead of the
  // "lock" line with the result.
  return note("lock", inner_.lock(name, [this, &whileHeld] {
    writer_.add(eventOf(Event::Kind::file, "lock-wait"));
    whileHeld();
  }));
}
FileSystem::Status RecordingFiles::keepDamaged(const std::string& name) {
  return note("keep-damaged", inner_.keepDamaged(name));
}
FileSystem::Status RecordingFiles::create(const std::string& name) { return note("create", inner_.create(name)); }
FileSystem::Status RecordingFiles::write(std::string_view bytes) { return note("write", inner_.write(bytes)); }
FileSystem::Status RecordingFiles::flush() { return note("flush", inner_.flush()); }
FileSystem::Status RecordingFiles::close() { return note("close", inner_.close()); }
FileSystem::Status RecordingFiles::commit() { return note("commit", inner_.commit()); }

RecordingPlatform::RecordingPlatform(Platform& inner, Writer& writer, std::function<double()> elapsed)
    : inner_(inner),
      writer_(writer),
      files_(inner.files(), writer),
      elapsed_(std::move(elapsed)) {}

void RecordingPlatform::gameEnded(std::string_view how, long long money) {
  Event end = eventOf(Event::Kind::end, std::string(how));
  end.money = money;
  writer_.add(end);
  // Flushed at once, so a finished game does not depend on the program ending well.
  writer_.flush();
}

std::string RecordingPlatform::takeKey() {
  std::string key = inner_.takeKey();
  if (key.empty()) {
    writer_.add(eventOf(Event::Kind::none));
  } else {
    Event taken = eventOf(Event::Kind::key, key);
    // The time is taken after the key has come, and only for a real key; a look that found none
    // has no time in its line.
    taken.value = elapsed_();
    writer_.add(taken);
  }
  return key;
}

// The game waits for the player: what was played so far is in the file
// should the program be killed meanwhile. Not at every key of a walk, whose
// steps would each cost a write to the disk besides the terminal's.
void RecordingPlatform::waitForKey(const Screen& screen) {
  // A key that comes within the pause skips the flush. Both outcomes go on to waitForKey, as does
  // a Writer with nothing to flush.
  if (writer_.holdsUnflushed() && !inner_.waitForKeyWithin(screen, pauseSeconds)) writer_.flush();
  inner_.waitForKey(screen);
}

double RecordingPlatform::clockSeconds() {
  const double reading = inner_.clockSeconds();
  Event event = eventOf(Event::Kind::clock);
  event.value = reading;
  writer_.add(event);
  return reading;
}

}  // namespace morvidan::recording
