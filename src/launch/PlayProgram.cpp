// Apart from the command line and its streams, which the page does without.
#include "console/Console.h"
#include "game/Program.h"
#include "launch/Launch.h"

namespace morvidan {

int playProgram(Platform& platform, std::string& failure) {
  Console console(platform);
  const int status = runProgram(console);
  failure = console.failure();
  return status;
}

}  // namespace morvidan
