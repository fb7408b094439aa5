#include <cstdio>
#include <string>

#include "console/Console.h"
#include "game/Flow.h"
#include "system/PosixFileSystem.h"
#include "window/WindowPlatform.h"

int main() {
  using namespace morvidan;
  PosixFileSystem files;
  std::string failure;
  int status = 0;
  try {
    WindowPlatform platform(files);
    Console console(platform);
    status = runProgram(console);
    failure = console.failure();
  } catch (const WindowUnavailable& unavailable) {
    std::fprintf(stderr, "%s\n", unavailable.what());
    std::fprintf(stderr, "morvidan-sdl needs a graphical display; morvidan plays the same game in a terminal.\n");
    return 1;
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  if (!failure.empty()) std::fprintf(stderr, "morvidan-sdl: %s\n", failure.c_str());
  return status;
}
