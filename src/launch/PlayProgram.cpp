// Apart from the command line and its streams, which the page does without.
#include "console/Console.h"
#include "game/Program.h"
#include "launch/Launch.h"

namespace morvidan {

// The notes are told however the game ends, a signal included; a fatal
// message that a signal cut short is not repeated.
int playProgram(Platform& platform, std::string& failure) {
  Console console(platform);
  try {
    const int status = runProgram(console);
    failure = console.report();
    return status;
  } catch (const ProgramExit&) {
    failure = console.notes();
    throw;
  }
}

}  // namespace morvidan
