#pragma once

#include <functional>
#include <string>

#include "console/Files.h"
#include "console/Platform.h"
#include "launch/CommandLine.h"

namespace morvidan {

// What both interactive mains do around the program. The command line is
// answered first, before anything is drawn (help, version, a refusal); then
// play builds the back end over the real files, the winners' table at its
// chosen place, as the command line asks (captions), and plays the program
// on it; its result is the exit status.
// ProgramExit ends with its own status, any other exception is a failure. The
// back end is gone, and the display restored, before a failure is printed on
// standard error after "name: ".
using PlayOn = std::function<int(FileSystem& files, const CommandLine& commandLine, std::string& failure)>;
int launch(const char* name, int argc, char** argv, const PlayOn& play);

// The whole program on a platform: its exit status; failure receives the
// fatal message shown, if any.
int playProgram(Platform& platform, std::string& failure);

}  // namespace morvidan
