#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Platform.h"
#include "console/StatusLine.h"
#include "recording/Reader.h"

namespace morvidan::recording {

// The game asked for something other than what the recording holds next.
struct Differs {
  long line = 0;
  std::string what;
};
// The recording ends while the game goes on: a run cut off by a killed game.
struct CutOff {
  long line = 0;
};
// The viewer stopped the replay.
struct Stopped {};

// The recorded pace on a back end that shows the replay: the game's waits
// and the time each key came, sped up or slowed down by the viewer's keys
// (Space pauses and resumes, Right or + doubles the speed, Left or - halves
// it, Esc or q stops), with a status line that says it is a replay.
class Pace {
 public:
  Pace(Platform& display, StatusLine* status, std::string title);

  // Until the recording's time reaches the given seconds since its start.
  void until(const Screen& screen, double seconds);
  // The game's own wait of that many recorded seconds.
  void wait(const Screen& screen, double seconds);
  Platform& display() { return display_; }

 private:
  void steer(const Screen& screen);
  void answer(const std::string& key);
  void show();

  Platform& display_;
  StatusLine* status_;
  std::string title_;
  double at_ = 0;  // the recording's time reached
  double speed_ = 1;
  bool paused_ = false;
};

// Gives the game back what a recording says it received, in order, and
// checks that the game asks for exactly that. No real waits, files only in
// memory: the table on disk is never touched. With a pace, the run is shown
// on its back end at the recorded speed.
class ReplayPlatform : public Platform {
 public:
  explicit ReplayPlatform(Reader& reader, Pace* pace = nullptr);

  // The arrows the game took since the start of its current game.
  long turns() const { return turns_; }
  void gameStarted() { turns_ = 0; }
  // The game's end: the recording's end line, if it holds one here. Throws
  // Differs when the next line is something else, CutOff at the end.
  Event gameEnded();
  // The program is over: throws Differs if the recording goes on.
  void programEnded();

  void present(const Screen& screen) override;
  std::string takeKey() override;
  void waitForKey(const Screen& screen) override;
  void wait(const Screen& screen, double seconds) override;
  void pump(const Screen& screen) override;
  double clockSeconds() override;
  void beep() override;
  FileSystem& files() override { return files_; }

 private:
  class Files : public FileSystem {
   public:
    explicit Files(ReplayPlatform& replay) : replay_(replay) {}
    Status readAll(const std::string& name, std::string& bytes) override;
    Status lock(const std::string& name, const std::function<void()>& whileHeld) override;
    void unlock() override {}
    Status keepDamaged(const std::string&) override { return operation("keep-damaged"); }
    Status create(const std::string&) override { return operation("create"); }
    Status write(std::string_view) override { return operation("write"); }
    Status flush() override { return operation("flush"); }
    Status close() override { return operation("close"); }
    Status commit() override { return operation("commit"); }
    void abandon() override {}
    std::string lastFailure() const override { return lastFailure_; }

   private:
    Status operation(std::string_view name);
    Status outcome(const Event& event);
    ReplayPlatform& replay_;
    std::string lastFailure_;
  };

  Event* peek();
  // The next event, which must be of the kind the game asks for.
  Event& expect(Event::Kind kind, std::string_view asked);
  void consume();

  Reader& reader_;
  Pace* pace_;
  Files files_{*this};
  std::optional<Event> next_;
  const Screen* screen_ = nullptr;
  long turns_ = 0;
};

}  // namespace morvidan::recording
