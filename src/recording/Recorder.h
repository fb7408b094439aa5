#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "console/Platform.h"
#include "recording/Format.h"

namespace morvidan::recording {

// Where a writer's lines go: a file's stream, or the page's memory (which
// does without the streams).
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void write(std::string_view text) = 0;
  // What was written so far on its way.
  virtual void flush() = 0;
  // False once a write failed.
  virtual bool good() const = 0;
};

class StreamSink : public Sink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void write(std::string_view text) override { out_.write(text.data(), static_cast<std::streamsize>(text.size())); }
  void flush() override { out_.flush(); }
  bool good() const override { return out_.good(); }

 private:
  std::ostream& out_;
};

// Writes a recording as the game goes: the header at once, then each event.
// Readings of one value in a row, and nones in a row, go on one line.
class Writer {
 public:
  // origin: the program and its version, for the header.
  Writer(Sink& out, std::string_view origin);
  Writer(std::ostream& out, std::string_view origin);
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void add(const Event& event);
  // Everything so far into the file.
  void flush();
  // Events added since the last flush.
  bool holdsUnflushed() const { return unflushed_; }
  // False once a write failed: the rest of the run is not recorded.
  bool good() const;

 private:
  void writeHeader(std::string_view origin);
  void writeRun();
  void writeEvent(const Event& event);
  void endLine();
  void send();

  std::unique_ptr<StreamSink> stream_;
  Sink& out_;
  // The lines not yet given to the sink, gathered so that a step's line
  // costs no call into the streams; they go at a flush or once this many.
  static constexpr std::size_t sentAt = 4096;
  std::string pending_;
  Event run_;
  bool running_ = false;
  bool unflushed_ = false;
};

// The files of a back end, every result written down as the game gets it.
class RecordingFiles : public FileSystem {
 public:
  RecordingFiles(FileSystem& inner, Writer& writer) : inner_(inner), writer_(writer) {}

  Status readAll(const std::string& name, std::string& bytes) override;
  // Each wait for another game's lock is written down before the game's own
  // handling of it, so that a replay waits there too.
  Status lock(const std::string& name, const std::function<void()>& whileHeld) override;
  void unlock() override { inner_.unlock(); }
  Status keepDamaged(const std::string& name) override;
  Status create(const std::string& name) override;
  Status write(std::string_view bytes) override;
  Status flush() override;
  Status close() override;
  Status commit() override;
  void abandon() override { inner_.abandon(); }
  std::string lastFailure() const override { return inner_.lastFailure(); }
  // The journal of winners whose save failed is the back end's own, so that
  // a recorded run keeps them as any run does.
  Status appendJournal(const std::string& name, std::string_view line) override {
    return inner_.appendJournal(name, line);
  }
  Status readJournal(const std::string& name, std::string& lines) override { return inner_.readJournal(name, lines); }
  void removeJournal(const std::string& name) override { inner_.removeJournal(name); }
  std::string journalName(const std::string& name) const override { return inner_.journalName(name); }

 private:
  Status note(const char* operation, Status status);

  FileSystem& inner_;
  Writer& writer_;
};

// Any back end, with what the game receives through it written down: the keys
// it takes and when, the lookups that found none, every clock reading and
// every file result. The game plays on it exactly as on the back end. What
// was played goes into the file once the player pauses (pauseSeconds without
// a key, where the back end can tell) and at each game's end.
class RecordingPlatform : public Platform {
 public:
  // elapsed: seconds since the start, for the keys' times.
  RecordingPlatform(Platform& inner, Writer& writer, std::function<double()> elapsed);

  static constexpr double pauseSeconds = 0.25;

  // A game's end, as the game tells it: written and flushed at once.
  void gameEnded(std::string_view how, long long money);

  void present(const Screen& screen) override { inner_.present(screen); }
  std::string takeKey() override;
  void waitForKey(const Screen& screen) override;
  bool waitForKeyWithin(const Screen& screen, double seconds) override {
    return inner_.waitForKeyWithin(screen, seconds);
  }
  void wait(const Screen& screen, double seconds) override { inner_.wait(screen, seconds); }
  void pump(const Screen& screen) override { inner_.pump(screen); }
  double clockSeconds() override;
  void beep() override { inner_.beep(); }
  FileSystem& files() override { return files_; }

 private:
  Platform& inner_;
  Writer& writer_;
  RecordingFiles files_;
  std::function<double()> elapsed_;
};

}  // namespace morvidan::recording
