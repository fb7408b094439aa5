/*
 * Plays the game in a window: launch is handed a callback that builds the platform and runs the
 * game on it. A window that cannot be had ends in a message and result 1.
 */
#include "launch/Launch.h"
#include "launch/Streams.h"
#include "window/WindowPlatform.h"

int main(int argc, char** argv) {
  return morvidan::launch("morvidan-sdl", argc, argv, [](morvidan::Run& run) {
    try {
      morvidan::WindowPlatform platform(run.files(), morvidan::UnseenDrivers::refused, run.commandLine().gloss);
      return run.play(platform, &platform);
    } catch (const morvidan::WindowUnavailable& unavailable) {
      morvidan::standardError() << unavailable.what() << '\n'
                << "morvidan-sdl needs a graphical display; morvidan plays the same game in a terminal.\n";
      return 1;
    }
  });
}
