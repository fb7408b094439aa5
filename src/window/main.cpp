#include <exception>
#include <iostream>
#include <string>

#include "console/Console.h"
#include "game/Flow.h"
#include "system/PosixFileSystem.h"
#include "window/WindowPlatform.h"

namespace {

// The game in a window. The platform is gone, and the window closed, before
// anything is printed on the way out.
int play(std::string& failure) {
  try {
    morvidan::PosixFileSystem files;
    morvidan::WindowPlatform platform(files);
    morvidan::Console console(platform);
    int status = morvidan::runProgram(console);
    failure = console.failure();
    return status;
  } catch (const morvidan::WindowUnavailable& unavailable) {
    std::cerr << unavailable.what() << '\n'
              << "morvidan-sdl needs a graphical display; morvidan plays the same game in a terminal.\n";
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
  if (!failure.empty()) std::cerr << "morvidan-sdl: " << failure << '\n';
  return status;
}
