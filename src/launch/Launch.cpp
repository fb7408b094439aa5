/*
 * Carries one start of the program from its command line to its exit status. A verify needs no
 * display and is answered directly; otherwise launch wraps the work in a Run, a ReplayRun or a
 * GameRun, and hands it to the caller's play function, which builds a back end and calls the run's
 * play on it. playGuarded turns exceptions into a status, and messages are gathered in strings and
 * printed only after it has returned, when the run is gone.
 */
#include "launch/Launch.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>

#include "console/Console.h"
#include "console/MemoryFiles.h"
#include "game/Program.h"
#include "launch/CommandLine.h"
#include "launch/Recordings.h"
#include "launch/Streams.h"
#include "launch/TableCheck.h"
#include "posix/PosixFileSystem.h"
#include "recording/Recorder.h"

namespace morvidan {

namespace {

namespace fs = std::filesystem;

// Seconds counted from this call, not from the first use of the result. The steady clock is not
// moved when the system time is set, so the times cannot run backwards.
std::function<double()> monotonicSeconds() {
  const auto start = std::chrono::steady_clock::now();
  return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

// A game on the real files, recorded when the command line asks for it.
class GameRun : public Run {
 public:
  GameRun(const char* name, const CommandLine& commandLine)
      : Run(commandLine), name_(name), files_(commandLine.table, commandLine.dataFolder) {
    // A recording asked for by name is a condition of playing: if it cannot be opened, the
    // constructor throws and no game starts. A default recording that fails only leaves a note.
    if (!commandLine.record.empty()) {
      open(commandLine.record);
      if (!writer_) throw std::runtime_error("cannot write the recording " + commandLine.record.string());
    } else if (!commandLine.recordings.empty()) {
      openInFolder(commandLine.recordings);
      byDefault_ = true;
    }
  }

  FileSystem& files() override { return files_; }

  int play(Platform& display, StatusLine*) override {
    if (!writer_) return playProgram(display, failure);
    return playRecorded(display, *writer_, monotonicSeconds(), failure, [this](const GameEnd& end) {
      // One run can hold several games; the last name that is not empty is the one the file gets.
      if (!end.name.empty()) player_ = end.name;
    });
  }

  // After the back end is gone: the file complete, named for the player;
  // what went wrong with it, if anything.
  std::string finish() {
    // The note is empty when no recording was wanted, and otherwise says why there is none.
    if (!writer_) return note_;
    // The order matters: the flush lets good() see the last write, the writer goes before the
    // stream it was built on is closed, and the stream is tested again because closing can fail
    // too.
    writer_->flush();
    const bool written = writer_->good();
    writer_.reset();
    out_.close();
    if (!written || !out_) return "the recording " + path_.string() + " is incomplete: it could not be written";
    // A file named with --record keeps its name. A rename that fails is ignored: the recording is
    // whole and stays under its time stamp.
    if (byDefault_ && !player_.empty()) {
      std::error_code error;
      fs::rename(path_, namedRecordingPath(path_, player_), error);
    }
    return {};
  }

 private:
  // On failure writer_ stays empty, which is how both callers learn of it.
  void open(const fs::path& path) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return;
    path_ = path;
    writer_.emplace(out_, std::string(name_) + " " + MORVIDAN_VERSION);
  }

  // The folder is made when missing; without it the game is played unrecorded.
  void openInFolder(const fs::path& folder) {
    if (std::optional<std::string> refusal = makePrivateFolder(folder)) {
      note_ = "this run is not recorded: cannot make the folder " + *refusal;
      return;
    }
    open(newRecordingPath(folder));
    if (!writer_) {
      note_ = "this run is not recorded: cannot write in " + folder.string();
      return;
    }
    // Done after the new file is opened, so that it counts among those kept; pruning earlier would
    // leave one too many.
    keepNewestRecordings(folder, recordingsKept);
  }

  const char* name_;
  PosixFileSystem files_;
  // Declared before writer_, so destroyed after it when an exception skips finish().
  std::ofstream out_;
  std::optional<recording::Writer> writer_;
  fs::path path_;
  bool byDefault_ = false;
  std::string player_;
  std::string note_;
};

// A recording shown on the back end at its pace. The back end's files are
// never used: the game reads the recorded table from memory.
class ReplayRun : public Run {
 public:
  explicit ReplayRun(const CommandLine& commandLine) : Run(commandLine), path_(commandLine.recording) {}

  FileSystem& files() override { return unused_; }

  int play(Platform& display, StatusLine* status) override {
    std::ifstream in(path_, std::ios::binary);
    recording::Pace pace(display, status, path_.filename().string());
    try {
      const ReplayReport report = replayRecording(in, &pace);
      // A replay the viewer stopped has status 0 and leaves no failure. For a difference or a
      // cut-off the whole report becomes the failure text.
      const int exitStatus = reportStatus(report);
      if (exitStatus != 0) failure = path_.string() + ": " + reportText(report);
      return exitStatus;
    } catch (const recording::Unusable& unusable) {
      // Caught here to keep exitUnusable; playGuarded would know only status 1.
      failure = unusableText(path_.string(), unusable);
      return exitUnusable;
    }
  }

 private:
  fs::path path_;
  MemoryFileSystem unused_;
};

int playGuarded(const std::function<int(std::string&)>& run, std::string& failure) {
  try {
    return run(failure);
  } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown failure";
  }
  return 1;
}

// A line each, every one with the program's name.
void report(const char* name, const std::string& text) {
  // "a\nb" gives two lines and an empty text none. At the last line find returns npos, which min
  // cuts down to the size.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    standardError() << name << ": " << text.substr(start, end - start) << "\n";
    start = end + 1;
  }
}

}  // namespace

int launch(const char* name, int argc, char** argv, const PlayOn& play) {
  const CommandLine commandLine = readCommandLine(name, argc, argv);
  if (commandLine.exitStatus) return *commandLine.exitStatus;
  if (commandLine.request == Options::Request::verify) {
    return verifyRecording(name, commandLine.recording, standardOutput(), standardError());
  }
  std::string failure;
  int status = 0;
  if (commandLine.request == Options::Request::replay) {
    // Checked before play is called, so a bad file is refused without a display being set up.
    if (std::string refusal = refusalOf(commandLine.recording); !refusal.empty()) {
      report(name, refusal);
      return exitUnusable;
    }
    status = playGuarded(
        [&](std::string& failed) {
          // The run lives inside the lambda, so its failure is copied out before it is destroyed.
          ReplayRun run(commandLine);
          const int played = play(run);
          failed = run.failure;
          return played;
        },
        failure);
    report(name, failure);
    return status;
  }
  if (std::optional<std::string> problem = tableProblem(commandLine.table)) {
    report(name, *problem);
    return exitFailure;
  }
  std::string note;
  status = playGuarded(
      [&](std::string& failed) {
        GameRun run(name, commandLine);
        int played = 0;
        try {
          played = play(run);
        } catch (const ProgramExit&) {
          failed = run.failure;  // the notes of a game ended from outside
          throw;
        }
        failed = run.failure;
        // A recording that went wrong is reported but leaves the game's exit status alone. After a
        // ProgramExit this is not reached, so the file keeps its time-stamped name.
        note = run.finish();
        return played;
      },
      failure);
  report(name, failure);
  report(name, note);
  return status;
}

}  // namespace morvidan
