#include "launch/Launch.h"

#include <exception>

#include "launch/CommandLine.h"
#include "launch/Streams.h"
#include "launch/TableCheck.h"
#include "posix/PosixFileSystem.h"

namespace morvidan {

namespace {

int playGuarded(const CommandLine& commandLine, const PlayOn& play, std::string& failure) {
  try {
    PosixFileSystem files(commandLine.table);
    return play(files, commandLine, failure);
  } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown failure";
  }
  return 1;
}

}  // namespace

int launch(const char* name, int argc, char** argv, const PlayOn& play) {
  const CommandLine commandLine = readCommandLine(name, argc, argv);
  if (commandLine.exitStatus) return *commandLine.exitStatus;
  if (std::optional<std::string> problem = tableProblem(commandLine.table)) {
    standardError() << name << ": " << *problem << '\n';
    return exitFailure;
  }
  std::string failure;
  const int status = playGuarded(commandLine, play, failure);
  if (!failure.empty()) standardError() << name << ": " << failure << '\n';
  return status;
}

}  // namespace morvidan
