#pragma once

#include <functional>
#include <string>

#include "console/Files.h"
#include "console/Platform.h"
#include "console/StatusLine.h"
#include "game/Program.h"
#include "launch/CommandLine.h"
#include "recording/Recorder.h"

namespace morvidan {

// What a main builds its back end for: the files the back end is to give the
// game, the command line (captions), and the program to play on it, as the
// command line asked (a game, recorded, or a recording replayed). failure
// receives the fatal message shown, if any, or what went wrong with the
// recording.
class Run {
 public:
  explicit Run(const CommandLine& commandLine) : commandLine_(commandLine) {}
  virtual ~Run() = default;
  virtual FileSystem& files() = 0;
  const CommandLine& commandLine() const { return commandLine_; }
  // The exit status. The status line, when the back end has one, shows a replay's state.
  virtual int play(Platform& display, StatusLine* status) = 0;
  std::string failure;

 private:
  const CommandLine& commandLine_;
};

// What both interactive mains do around the program. The command line is
// answered first, before anything is drawn (help, version, a refusal, a
// verify); then play builds the back end over the run's files, the winners'
// table at its chosen place, as the command line asks (captions), and plays
// the run on it; its result is the exit status. ProgramExit ends with its own status, any other exception is a
// failure. The back end is gone, and the display restored, before a failure
// is printed on standard error after "name: ".
using PlayOn = std::function<int(Run& run)>;
int launch(const char* name, int argc, char** argv, const PlayOn& play);

// The whole program on a platform: its exit status; failure receives the
// fatal message shown, if any.
int playProgram(Platform& platform, std::string& failure);
// The same, recorded by the writer; elapsed gives the keys' times (seconds
// since the start), ended hears each game's end once it is written down.
int playRecorded(Platform& platform, recording::Writer& writer, std::function<double()> elapsed, std::string& failure,
                 const std::function<void(const GameEnd&)>& ended = {});

}  // namespace morvidan
