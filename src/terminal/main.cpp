#include <exception>
#include <iostream>
#include <string>

#include "console/Console.h"
#include "game/Flow.h"
#include "system/PosixFileSystem.h"
#include "terminal/TerminalPlatform.h"

namespace {

// The game in this terminal. The platform is gone, and the terminal restored,
// before anything is printed on the way out.
int play(std::string& failure) {
  try {
    morvidan::PosixFileSystem files;
    morvidan::TerminalPlatform platform(files);
    morvidan::Console console(platform);
    int status = morvidan::runProgram(console);
    failure = console.failure();
    return status;
  } catch (const morvidan::ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown failure";
  }
  return 1;
}

}  // namespace

int main() {
  std::string failure;
  int status = play(failure);
  if (!failure.empty()) std::cerr << "morvidan: " << failure << '\n';
  return status;
}
