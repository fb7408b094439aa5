#include <cstdio>

#include "console/Console.h"
#include "game/Flow.h"
#include "system/PosixFileSystem.h"
#include "window/WindowPlatform.h"

int main() {
  using namespace morvidan;
  PosixFileSystem files;
  try {
    WindowPlatform platform(files);
    Console console(platform);
    return runProgram(console);
  } catch (const WindowUnavailable& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    std::fprintf(stderr, "morvidan-sdl needs a graphical display; morvidan plays the same game in a terminal.\n");
    return 1;
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}
